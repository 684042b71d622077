// Builds the static site: index.html, quorbel-page.js and quorbel-page.css in the folder given by
// --out. Both scripts are classic (IIFE) bundles, so the page runs when opened from file:// where
// module scripts and fetches fail: the worker's bundle, with the WebAssembly module's bytes inside
// it, travels as text inside the page's script and starts from a Blob URL.
//
//   node build.mjs --module PATH/quorbel.mjs --out SITE [--version X.Y.Z]
import { build } from "esbuild";
import { mkdir, readFile, writeFile } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";

const here = path.dirname(fileURLToPath(import.meta.url));
const { values: args } = parseArgs({
    options: {
        module: { type: "string" },
        out: { type: "string" },
        version: { type: "string", default: "" },
    },
});
if (!args.module || !args.out) {
    console.error("usage: node build.mjs --module PATH/quorbel.mjs --out SITE [--version X.Y.Z]");
    process.exit(64);
}
const modulePath = path.resolve(args.module);
const out = path.resolve(args.out);

// The module's loader names Node's own modules for when it runs there; a page never takes that road.
const nodeOnly = ["fs", "path", "url", "module", "crypto", "worker_threads", "child_process"].flatMap(
    (name) => [name, `node:${name}`],
);
const common = {
    bundle: true,
    format: "iife",
    target: ["chrome100", "firefox100", "safari15"],
    minify: true,
    legalComments: "none",
    write: false,
    logLevel: "warning",
    // The module's loader also speaks to CommonJS, a road that a bundle never takes.
    logOverride: { "commonjs-variable-in-esm": "silent" },
};

const worker = await build({
    ...common,
    entryPoints: [path.join(here, "src/worker.js")],
    external: nodeOnly,
    alias: { quorbel: modulePath },
    // import.meta.url only tells the loader where its own file is, which a Blob worker has not.
    define: { "import.meta.url": "self.location.href" },
});

const workerText = worker.outputFiles[0].text;
const page = await build({
    ...common,
    entryPoints: [path.join(here, "src/page.js")],
    plugins: [
        {
            name: "worker-text",
            setup(b) {
                b.onResolve({ filter: /^worker-text$/ }, () => ({ path: "worker-text", namespace: "worker-text" }));
                b.onLoad({ filter: /.*/, namespace: "worker-text" }, () => ({
                    contents: `export default ${JSON.stringify(workerText)};`,
                    loader: "js",
                }));
            },
        },
    ],
});

const css = await build({ ...common, format: undefined, entryPoints: [path.join(here, "src/page.css")] });

const template = await readFile(path.join(here, "src/index.html"), "utf8");
await mkdir(out, { recursive: true });
await writeFile(path.join(out, "index.html"), template.replaceAll("@VERSION@", args.version));
await writeFile(path.join(out, "quorbel-page.js"), page.outputFiles[0].contents);
await writeFile(path.join(out, "quorbel-page.css"), css.outputFiles[0].contents);
console.log(`site in ${out}: page script ${page.outputFiles[0].contents.length} bytes`);
