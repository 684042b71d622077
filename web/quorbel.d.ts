// quorbel's converter, checker and lister in JavaScript: the programs' own C++ compiled to
// WebAssembly, whose bytes travel inside the module, so that nothing is fetched. The same module
// runs in a page, a Web Worker and Node 18 or newer. Every result is what the program gives for the
// same bytes; the JavaScript only moves bytes and builds plain objects.
//
// Bad arguments throw: a TypeError for a value of the wrong type (nothing is coerced), an unknown
// option or a stream used after its end; a RangeError for a value the program refuses, with the
// program's own message. A call that throws leaves the module as usable as before, with one
// exception: a listing held whole that does not fit in the module's memory (2 GiB for the bytes
// in, the bytes out and their copy) throws a WebAssembly.RuntimeError, after which that module
// has stopped and load() gives a new one. The streaming forms never need more than a few MiB.

/** What a finding is: a line that quorbel rejects, other bytes than the text seems to say, or a
 * note beside them. */
export type Severity = "error" | "warning" | "note";

/** One finding, as quorbel-check prints it on one line. */
export interface Finding {
    /** The editor line, from 1: line feeds counted. */
    line: number;
    /** The byte within that line, from 1. */
    column: number;
    severity: Severity;
    message: string;
    /** The line quorbel-check prints for it, "NAME:LINE:COLUMN: SEVERITY: MESSAGE", without its
     * line feed. */
    text: string;
}

/** What `quorbel outfile < listing` does: its exit status, the bytes it writes to outfile, and
 * the very bytes it prints on standard output for a rejected line (CR LF included), empty when
 * the status is 0. */
export interface ConversionResult {
    status: 0 | 2 | 3;
    bytes: Uint8Array;
    echo: Uint8Array;
}

/** What `quorbel-check NAME` gives: its exit status (0 nothing found, 1 warnings, 2 an error),
 * its findings in the order of the listing, and its summary line on standard error, without its
 * line feed, with the totals beside it as numbers. */
export interface CheckResult {
    status: 0 | 1 | 2;
    findings: Finding[];
    summary: string;
    lines: number;
    bytes: number;
    errors: number;
    warnings: number;
    /** Whether a line opens with a BASIC statement other than DATA: the listing is a whole BASIC
     * program, and dataLines gives the listing of its DATA statements. */
    program: boolean;
}

/** What `quorbel-check --fix` and `--diff` give: the repaired listing (the bytes --fix writes),
 * the unified diff of the repairs (the bytes --diff writes), how many repairs were made, and the
 * check of the repaired listing: its status, the findings that remain and the summary line. */
export interface RepairResult {
    status: 0 | 1 | 2;
    listing: Uint8Array;
    diff: Uint8Array;
    repairs: number;
    findings: Finding[];
    summary: string;
}

/** What `quorbel-check --data-lines` gives for a whole BASIC program: its status, the listing of
 * its DATA statements (the bytes on standard output), and on standard error the notes, warnings
 * and errors, and the summary line without its line feed. */
export interface DataLinesResult {
    status: 0 | 1 | 2;
    listing: Uint8Array;
    findings: Finding[];
    summary: string;
}

/** quorbel-list's options, each as its long option: --start, --step, --per-line, --base,
 * --lower, --crlf and --end-byte. Numbers must be integers; an absent option takes the
 * program's default. */
export interface ListOptions {
    start?: number;
    step?: number;
    perLine?: number;
    base?: "dec" | "hex" | "oct";
    lowerCase?: boolean;
    crlf?: boolean;
    endByte?: boolean;
}

export interface CheckOptions {
    /** The file name that findings show; "<stdin>" when absent, as for standard input. */
    name?: string;
}

/** A conversion of a listing pushed in chunks of any size, in a bounded amount of WebAssembly
 * memory whatever the listing's length. Its bytes and status are those of convert() on all the
 * chunks joined. */
export interface ConvertStream {
    /** Takes the next chunk; the output bytes that are ready, which may lag behind the input
     * (the rest come with later pushes and end()). After a rejected line, later chunks are read
     * no further, as quorbel reads no further. */
    push(chunk: Uint8Array): Uint8Array;
    /** Ends the input: the last output bytes, the status and the echo. */
    end(): ConversionResult;
    /** The bytes pushed so far. */
    readonly bytesRead: number;
    /** The bytes of the listing that the conversion has read, for a figure of progress. */
    readonly bytesConverted: number;
    /** The status once the run has ended (a rejected line, or end()); null before. */
    readonly status: 0 | 2 | 3 | null;
    /** Whether end() has been called; push() and end() then throw a TypeError. */
    readonly done: boolean;
}

/** A check of a listing pushed in chunks, findings given as they are found. */
export interface CheckStream {
    /** Takes the next chunk; the findings made since the last call. */
    push(chunk: Uint8Array): Finding[];
    /** Ends the input: the result, whose findings are those not yet given by push(). */
    end(): CheckResult;
    readonly bytesRead: number;
    readonly done: boolean;
}

export interface Quorbel {
    /** The version of the programs, as --version prints it. */
    readonly version: string;
    /** The bytes of the module's WebAssembly memory now: it grows for a listing held whole, never
     * for a stream, and never shrinks. */
    readonly memoryBytes: number;
    convert(listing: Uint8Array): ConversionResult;
    check(listing: Uint8Array, options?: CheckOptions): CheckResult;
    repair(listing: Uint8Array, options?: CheckOptions): RepairResult;
    /** The listing that quorbel-list writes for these bytes. Throws a RangeError with
     * quorbel-list's message for an option's value it refuses, and for bytes whose line numbers
     * would pass 2147483647. */
    list(bytes: Uint8Array, options?: ListOptions): Uint8Array;
    dataLines(program: Uint8Array, options?: CheckOptions): DataLinesResult;
    convertStream(): ConvertStream;
    checkStream(options?: CheckOptions): CheckStream;
}

/** Instantiates the WebAssembly module on the first call; every later call gives the same one, or
 * a new one once it has stopped. */
export function load(): Promise<Quorbel>;
