// quorbel's converter, checker and lister over their WebAssembly module (quorbel.d.ts has the
// contract). The rules of the listing are the module's alone: this file checks the types of its
// arguments, copies bytes in and out, and makes plain objects of the fields that the module gives.
import createQuorbelModule from "./quorbel_module.js";

// The most bytes handed to a stream's run at once: the module's memory holds no more of a
// stream's input than this and the few reads that its run has not taken yet.
const streamSlice = 64 * 1024;

const decoder = new TextDecoder();
const encoder = new TextEncoder();

function requireBytes(value, what) {
    if (!(value instanceof Uint8Array)) {
        throw new TypeError(`quorbel: ${what} must be a Uint8Array`);
    }
}

// The options object's own fields, refused when it is no object or names an option not among
// `known`.
function optionsOf(options, known) {
    if (options === undefined) {
        return {};
    }
    if (options === null || typeof options !== "object" || Array.isArray(options)) {
        throw new TypeError("quorbel: the options must be an object");
    }
    for (const key of Object.keys(options)) {
        if (!known.includes(key)) {
            throw new TypeError(`quorbel: unknown option ${key}`);
        }
    }
    return options;
}

function requireType(value, type, what) {
    if (typeof value !== type) {
        throw new TypeError(`quorbel: ${what} must be a ${type}`);
    }
}

// The name that findings show, checked; "" stands for the module's own default.
function nameOf(options) {
    const { name } = optionsOf(options, ["name"]);
    if (name === undefined) {
        return "";
    }
    requireType(name, "string", "the name");
    return name;
}

// quorbel-list's command line for these options, as its long options with their values.
function listArguments(options) {
    const given = optionsOf(options, [
        "start", "step", "perLine", "base", "lowerCase", "crlf", "endByte",
    ]);
    const words = [];
    for (const [key, option] of [["start", "--start"], ["step", "--step"],
                                 ["perLine", "--per-line"]]) {
        if (given[key] !== undefined) {
            requireType(given[key], "number", `the option ${key}`);
            words.push(`${option}=${given[key]}`);
        }
    }
    if (given.base !== undefined) {
        requireType(given.base, "string", "the option base");
        words.push(`--base=${given.base}`);
    }
    for (const [key, option] of [["lowerCase", "--lower"], ["crlf", "--crlf"],
                                 ["endByte", "--end-byte"]]) {
        if (given[key] !== undefined) {
            requireType(given[key], "boolean", `the option ${key}`);
            if (given[key]) {
                words.push(option);
            }
        }
    }
    return words;
}

function joined(pieces) {
    if (pieces.length === 1) {
        return pieces[0];
    }
    const whole = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
    let at = 0;
    for (const piece of pieces) {
        whole.set(piece, at);
        at += piece.length;
    }
    return whole;
}

// A message as the program writes it, without its line feed.
function messageText(text) {
    return text.endsWith("\n") ? text.slice(0, -1) : text;
}

// The module's exported functions, as `call.NAME`. A call that aborts the module, which only
// running out of memory does (a listing held whole too large for it), leaves it unusable: every
// later call throws, and load() gives a new module.
class Module {
    constructor(module, onAbort) {
        this.module = module;
        this.call = {};
        let aborted = null;
        for (const name of Object.keys(module).filter((key) => key.startsWith("_quorbel_"))) {
            const exported = module[name];
            this.call[name.slice(1)] = (...args) => {
                if (aborted !== null) {
                    throw new Error(`quorbel: the module has stopped (${aborted.message}); load() gives a new one`);
                }
                try {
                    return exported(...args);
                } catch (error) {
                    if (error instanceof WebAssembly.RuntimeError) {
                        aborted = error;
                        onAbort(this);
                    }
                    throw error;
                }
            };
        }
    }

    // Copies `bytes` into input `index` of the next call.
    input(index, bytes) {
        const at = this.call.quorbel_input(index, bytes.length);
        this.module.HEAPU8.set(bytes, at);
    }

    inputText(index, text) {
        this.input(index, encoder.encode(text));
    }

    // A copy of part `index` of the last call's result.
    part(index) {
        const at = this.call.quorbel_part(index);
        return this.module.HEAPU8.slice(at, at + this.call.quorbel_part_size(index));
    }

    partText(index) {
        return decoder.decode(this.part(index));
    }

    // The findings of part `index`: records of five fields, each ended by a NUL.
    findings(index) {
        const fields = this.partText(index).split("\0");
        const findings = [];
        for (let at = 0; at + 5 <= fields.length; at += 5) {
            findings.push({
                line: Number(fields[at]),
                column: Number(fields[at + 1]),
                severity: fields[at + 2],
                message: fields[at + 3],
                text: fields[at + 4],
            });
        }
        return findings;
    }

    // The totals of part `index`: lines, bytes, errors, warnings, repairs, and whether the listing
    // is a whole BASIC program.
    totals(index) {
        const [lines, bytes, errors, warnings, repairs, program] = this.partText(index).split(" ").map(Number);
        return { lines, bytes, errors, warnings, repairs, program: program === 1 };
    }

    checkResult(status, findings, summary, totals) {
        const { lines, bytes, errors, warnings, program } = this.totals(totals);
        return {
            status,
            findings: this.findings(findings),
            summary: messageText(this.partText(summary)),
            lines,
            bytes,
            errors,
            warnings,
            program,
        };
    }

    version() {
        const at = this.call.quorbel_version();
        const memory = this.module.HEAPU8;
        return decoder.decode(memory.slice(at, memory.indexOf(0, at)));
    }
}

// A stream that is dropped without its end lets its memory in the module go when it is collected.
const abandoned = typeof FinalizationRegistry === "function"
    ? new FinalizationRegistry(({ module, id }) => {
        try {
            module.call.quorbel_stream_drop(id);
        } catch {
            // A module that has stopped holds nothing more to let go.
        }
    })
    : null;

function watched(stream, module, id) {
    abandoned?.register(stream, { module, id }, stream);
    return stream;
}

function forget(stream) {
    abandoned?.unregister(stream);
}

// A stream over the module's run `id`. push hands its chunk to the run in slices of at most
// streamSlice bytes, `pushSlice` collecting what each gives until it says the run has ended, and
// returns `pushed` of what was collected; end gives `finish()` once. After end, both throw.
// `figures` holds the getters of the run's own figures, beside bytesRead and done.
function moduleStream(module, id, { pushSlice, pushed, finish, figures }) {
    let bytesRead = 0;
    let ended = false;
    let done = false;
    const requireOpen = () => {
        if (done) {
            throw new TypeError("quorbel: the stream has ended");
        }
    };
    const stream = {
        push(chunk) {
            requireOpen();
            requireBytes(chunk, "the chunk");
            const collected = [];
            for (let at = 0; at < chunk.length && !ended; at += streamSlice) {
                module.input(0, chunk.subarray(at, at + streamSlice));
                ended = pushSlice(collected);
            }
            bytesRead += chunk.length;
            return pushed(collected);
        },
        end() {
            requireOpen();
            done = true;
            forget(stream);
            return finish();
        },
        get bytesRead() {
            return bytesRead;
        },
        get done() {
            return done;
        },
    };
    Object.defineProperties(stream, Object.getOwnPropertyDescriptors(figures));
    return watched(stream, module, id);
}

class Quorbel {
    #module;

    constructor(module, onAbort) {
        this.#module = new Module(module, onAbort);
        this.version = this.#module.version();
        Object.freeze(this);
    }

    get memoryBytes() {
        return this.#module.module.HEAPU8.length;
    }

    convert(listing) {
        requireBytes(listing, "the listing");
        const module = this.#module;
        module.input(0, listing);
        const status = module.call.quorbel_convert();
        return { status, bytes: module.part(0), echo: module.part(1) };
    }

    check(listing, options) {
        requireBytes(listing, "the listing");
        const module = this.#module;
        module.inputText(1, nameOf(options));
        module.input(0, listing);
        const status = module.call.quorbel_check();
        return module.checkResult(status, 0, 1, 2);
    }

    repair(listing, options) {
        requireBytes(listing, "the listing");
        const module = this.#module;
        module.inputText(1, nameOf(options));
        module.input(0, listing);
        const status = module.call.quorbel_repair();
        return {
            status,
            listing: module.part(0),
            diff: module.part(1),
            repairs: module.totals(4).repairs,
            findings: module.findings(2),
            summary: messageText(module.partText(3)),
        };
    }

    list(bytes, options) {
        requireBytes(bytes, "the bytes");
        const module = this.#module;
        module.inputText(1, listArguments(options).join("\0"));
        module.input(0, bytes);
        if (module.call.quorbel_list() !== 0) {
            throw new RangeError(messageText(module.partText(0)));
        }
        return module.part(0);
    }

    dataLines(program, options) {
        requireBytes(program, "the program");
        const module = this.#module;
        module.inputText(1, nameOf(options));
        module.input(0, program);
        const status = module.call.quorbel_data_lines();
        return {
            status,
            listing: module.part(0),
            findings: module.findings(1),
            summary: messageText(module.partText(2)),
        };
    }

    convertStream() {
        const module = this.#module;
        const id = module.call.quorbel_convert_stream_begin();
        let bytesConverted = 0;
        let status = null;
        return moduleStream(module, id, {
            // One slice's bytes; true once the run has ended at a rejected line.
            pushSlice(pieces) {
                const result = module.call.quorbel_convert_stream_push(id);
                pieces.push(module.part(0));
                bytesConverted = Number(module.partText(2));
                status = result >= 0 ? result : null;
                return status !== null;
            },
            pushed: (pieces) => (pieces.length === 0 ? new Uint8Array(0) : joined(pieces)),
            finish() {
                status = module.call.quorbel_convert_stream_end(id);
                bytesConverted = Number(module.partText(2));
                return { status, bytes: module.part(0), echo: module.part(1) };
            },
            figures: {
                get bytesConverted() {
                    return bytesConverted;
                },
                get status() {
                    return status;
                },
            },
        });
    }

    checkStream(options) {
        const module = this.#module;
        module.inputText(1, nameOf(options));
        const id = module.call.quorbel_check_stream_begin();
        return moduleStream(module, id, {
            // One slice's findings; true once the check has ended.
            pushSlice(findings) {
                const ended = module.call.quorbel_check_stream_push(id) >= 0;
                findings.push(...module.findings(0));
                return ended;
            },
            pushed: (findings) => findings,
            finish() {
                const status = module.call.quorbel_check_stream_end(id);
                return module.checkResult(status, 0, 1, 2);
            },
            figures: {},
        });
    }
}

let loading = null;

export function load() {
    if (loading === null) {
        const unload = () => {
            loading = null;
        };
        loading = createQuorbelModule().then(
            (module) => new Quorbel(module, unload),
            (error) => {
                loading = null;
                throw error;
            });
    }
    return loading;
}
