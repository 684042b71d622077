#!/usr/bin/env node
// quorbel-check [OPTIONS] [FILE...], as the native program runs it: the same program compiled
// to WebAssembly, over the real files and standard streams, ends the process with its status.
import { createRequire } from "node:module";

createRequire(import.meta.url)("../programs/quorbel-check.cjs");
