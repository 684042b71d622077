// The JavaScript API's cases, one table, run with `node --test`. QUORBEL_PACKAGE names the folder
// of the package under test (package.json, quorbel.js). Where QUORBEL_NATIVE_PROGRAMS names the
// folder of a native build's quorbel, quorbel-check and quorbel-list, every case that a program
// also runs is run by it too, on the same bytes, and the two must agree byte for byte.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

const packageFolder = process.env.QUORBEL_PACKAGE;
if (!packageFolder) {
    throw new Error("QUORBEL_PACKAGE must name the package's folder");
}
const { load } = await import(pathToFileURL(join(resolve(packageFolder), "quorbel.js")).href);
const quorbel = await load();
const nativePrograms = process.env.QUORBEL_NATIVE_PROGRAMS && resolve(process.env.QUORBEL_NATIVE_PROGRAMS);

const bytes = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
const text = (data) => Buffer.from(data).toString("latin1");
const hex = (values) => Uint8Array.from(values);

// A native program run on `input` as its standard input, in a scratch folder that holds `files`.
function runNative(program, args, input, files = {}) {
    const folder = mkdtempSync(join(tmpdir(), "quorbel-api-"));
    try {
        for (const [name, data] of Object.entries(files)) {
            writeFileSync(join(folder, name), data);
        }
        const run = spawnSync(join(nativePrograms, program), args,
                              { input, cwd: folder, maxBuffer: 1 << 30 });
        let written = null;
        try {
            written = new Uint8Array(readFileSync(join(folder, "out.bin")));
        } catch {
            written = null;
        }
        return { status: run.status, stdout: new Uint8Array(run.stdout),
                 stderr: run.stderr.toString("latin1"), written };
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

const findingLines = (findings) => findings.map((finding) => finding.text + "\n").join("");

// The chunk sizes in which every listing is also pushed into a stream: one byte at a time (for a
// short listing), sizes that split a CR LF and a line anywhere, and more than a stream takes at
// once.
const chunkSizesOf = (listing) => (listing.length < 10000 ? [1, 7, 512, 70000] : [7, 4099, 70000]);

function chunksOf(data, size) {
    const chunks = [];
    for (let at = 0; at < data.length; at += size) {
        chunks.push(data.subarray(at, at + size));
    }
    return chunks;
}

function convertInChunks(listing, size) {
    const stream = quorbel.convertStream();
    const pieces = chunksOf(listing, size).map((chunk) => stream.push(chunk));
    const end = stream.end();
    pieces.push(end.bytes);
    assert.equal(stream.bytesRead, listing.length);
    return { status: end.status, bytes: Buffer.concat(pieces), echo: end.echo };
}

function checkInChunks(listing, size, options) {
    const stream = quorbel.checkStream(options);
    const findings = chunksOf(listing, size).flatMap((chunk) => stream.push(chunk));
    const end = stream.end();
    return { ...end, findings: [...findings, ...end.findings] };
}

const longLine = "10 DATA " + "1,".repeat(296);
const manyLines = Array.from({ length: 20000 }, (_, i) => `${10 * (i + 1)} DATA ${i % 256},0x${(i % 16).toString(16)},017\r\n`).join("");

// convert: the status, the bytes of the output file and the echo, as quorbel gives them.
const conversions = [
    { name: "a line of three forms", listing: "10 DATA 169,0x0F, 017\n", status: 0, bytes: [0xa9, 0x0f, 0x0f] },
    { name: "empty input", listing: "", status: 0, bytes: [] },
    { name: "a line out of order", listing: "10 DATA 1,2\n5 DATA 3\n", status: 2, bytes: [1, 2], echo: "5 DATA 3\r\n\r\n" },
    { name: "an out-of-order last line without LF", listing: "10 DATA 1,2\n5 DATA 3", status: 2, bytes: [1, 2], echo: "5 DATA 3\r\n" },
    { name: "no keyword", listing: "10 REM x\n", status: 3, bytes: [], echo: "10 REM x\r\n\r\n" },
    { name: "CR LF lines", listing: "10 DATA 1\r\n20 DATA 2\r\n15 DATA 3\r\n", status: 2, bytes: [1, 2], echo: "15 DATA 3\r\n\r\n" },
    { name: "a 0x1A ends the input", listing: "10 DATA 1\n20 DATA 2\x1a\n30 DATA 3\n", status: 0, bytes: [1, 2] },
    { name: "a NUL ends a line's text", listing: "10 DATA 1\x00,2\n", status: 0, bytes: [1] },
    { name: "a lone CR", listing: "10\rDATA 1\n", status: 3, bytes: [], echo: "10\rDATA 1\r\n\r\n" },
    { name: "a 600-byte line in pieces", listing: longLine + "\n", status: 2, bytes: Array(246).fill(1),
      echo: longLine.slice(499) + "\r\n\r\n" },
    { name: "many lines", listing: manyLines, status: 0 },
];

// check: the status, the findings and the summary line, as quorbel-check gives them.
const checks = [
    { name: "a clean listing", listing: "10 DATA 1,2\n", status: 0, summary: "quorbel-check: 1 line, 2 bytes, 0 errors, 0 warnings" },
    { name: "a leading zero", listing: "10 DATA 017,2\n", status: 1, first: { line: 1, column: 9, severity: "warning" } },
    { name: "an error and a warning", listing: "10 DATA 017\n5 DATA 3\n", status: 2, first: { line: 1, column: 9, severity: "warning" } },
    { name: "a named file", listing: "10 DATA 256\n", options: { name: "game.lst" }, status: 1, first: { line: 1, column: 9, severity: "warning" } },
    { name: "text after the end marker", listing: "10 DATA 1\n\x1a20 DATA 2\n", status: 1 },
    { name: "a long line", listing: longLine + "\n", status: 2 },
    { name: "many lines", listing: manyLines, status: 1 },
    { name: "a whole BASIC program", listing: '10 PRINT "A"\n20 DATA 1\n', options: { name: "prog.bas" }, status: 2,
      first: { line: 1, column: 4, severity: "error" }, program: true },
    { name: "a statement after DATA lines", listing: '10 DATA 1\n20 ?"A"\n', status: 2, program: true },
    { name: "a line without its keyword", listing: "10 DATA 1\n20 1,2\n", status: 2, program: false },
];

// repair: the repaired listing and what remains, as quorbel-check --fix and --diff give them.
const repairs = [
    { name: "zero-padded decimals", listing: "10 DATA 092,2\n", status: 0, repaired: "10 DATA 92,2\n", count: 1 },
    { name: "another dialect's prefix", listing: "10 DATA &H55,$1F\n", status: 0, repaired: "10 DATA 0x55,0x1F\n", count: 2 },
    { name: "nothing to repair", listing: "10 DATA 1\n5 DATA 2\n", status: 2, repaired: "10 DATA 1\n5 DATA 2\n", count: 0 },
];

// dataLines: the listing of a whole program's DATA, as quorbel-check --data-lines gives it.
const programs = [
    { name: "DATA after another statement", program: '10 PRINT "HI"\n20 POKE 1,2: DATA 3,4\n30 DATA 5,6\n40 READ A\n',
      status: 0, listing: "20 DATA 3,4\n30 DATA 5,6\n", severities: ["note"] },
    { name: "lines out of order", program: "20 DATA 2\r\n10 DATA 1\r\n", status: 1, listing: "10 DATA 1\r\n20 DATA 2\r\n" },
    { name: "no DATA at all", program: "10 PRINT 1\n", status: 1, listing: "", severities: ["warning"] },
];

// list: the listing of these bytes with these options, or the refusal, as quorbel-list gives it.
const listings = [
    { name: "the defaults", bytes: [1, 2, 3], options: {}, args: [], listing: "10 DATA 1,2,3\n" },
    { name: "every option", bytes: [0, 15, 255], options: { start: 5, step: 3, perLine: 2, base: "hex", lowerCase: true, crlf: true, endByte: true },
      args: ["--start=5", "--step=3", "--per-line=2", "--base=hex", "--lower", "--crlf", "--end-byte"],
      listing: "5 data 0x00,0x0F\r\n8 data 0xFF\r\n\x1a" },
    { name: "octal", bytes: [0, 8, 255], options: { base: "oct" }, args: ["--base=oct"], listing: "10 DATA 0,010,0377\n" },
    { name: "no bytes", bytes: [], options: {}, args: [], listing: "" },
    { name: "a start of 0", bytes: [1], options: { start: 0 }, args: ["--start=0"], refused: /^quorbel-list: --start 0: / },
    { name: "a fractional step", bytes: [1], options: { step: 1.5 }, args: ["--step=1.5"], refused: /^quorbel-list: --step 1\.5: / },
    { name: "too many values a line", bytes: [1], options: { perLine: 200 }, args: ["--per-line=200"], refused: /^quorbel-list: / },
    { name: "an unknown base", bytes: [1], options: { base: "bin" }, args: ["--base=bin"], refused: /^quorbel-list: --base bin: / },
    { name: "numbering past 2147483647", bytes: Array(9).fill(7), options: { start: 2147483647 }, args: ["--start=2147483647"],
      refused: /^quorbel-list: standard input: 9 bytes need 2 lines of 8 values, and only 1 fit/ },
];

test("convert gives quorbel's status, bytes and echo", async (t) => {
    for (const c of conversions) {
        await t.test(c.name, () => {
            const listing = bytes(c.listing);
            const result = quorbel.convert(listing);
            assert.equal(result.status, c.status);
            if (c.bytes) {
                assert.deepEqual([...result.bytes], c.bytes);
            }
            assert.equal(text(result.echo), c.echo ?? "");
            for (const size of chunkSizesOf(listing)) {
                assert.deepEqual(convertInChunks(listing, size),
                                 { status: result.status, bytes: Buffer.from(result.bytes), echo: result.echo },
                                 `in chunks of ${size}`);
            }
            if (nativePrograms) {
                const native = runNative("quorbel", ["out.bin"], listing);
                assert.equal(result.status, native.status);
                assert.deepEqual(result.bytes, native.written);
                assert.deepEqual(result.echo, native.stdout);
            }
        });
    }
});

test("check gives quorbel-check's status, findings and summary", async (t) => {
    for (const c of checks) {
        await t.test(c.name, () => {
            const listing = bytes(c.listing);
            const result = quorbel.check(listing, c.options);
            assert.equal(result.status, c.status);
            if (c.summary) {
                assert.equal(result.summary, c.summary);
            }
            if (c.first) {
                const { line, column, severity } = result.findings[0];
                assert.deepEqual({ line, column, severity }, c.first);
            }
            const name = c.options?.name ?? "<stdin>";
            for (const finding of result.findings) {
                assert.equal(finding.text, `${name}:${finding.line}:${finding.column}: ${finding.severity}: ${finding.message}`);
            }
            assert.equal(result.errors, result.findings.filter((f) => f.severity === "error").length);
            assert.equal(result.warnings, result.findings.filter((f) => f.severity === "warning").length);
            assert.equal(result.program, c.program ?? false);
            for (const size of chunkSizesOf(listing)) {
                assert.deepEqual(checkInChunks(listing, size, c.options), result, `in chunks of ${size}`);
            }
            if (nativePrograms) {
                const native = c.options?.name
                    ? runNative("quorbel-check", [c.options.name], new Uint8Array(0), { [c.options.name]: listing })
                    : runNative("quorbel-check", [], listing);
                assert.equal(result.status, native.status);
                assert.equal(findingLines(result.findings), text(native.stdout));
                assert.equal(result.summary + "\n", native.stderr);
            }
        });
    }
});

test("repair gives what quorbel-check --fix and --diff give", async (t) => {
    for (const c of repairs) {
        await t.test(c.name, () => {
            const listing = bytes(c.listing);
            const result = quorbel.repair(listing);
            assert.equal(result.status, c.status);
            assert.equal(text(result.listing), c.repaired);
            assert.equal(result.repairs, c.count);
            assert.deepEqual(quorbel.check(result.listing).findings, result.findings);
            if (nativePrograms) {
                const fixed = runNative("quorbel-check", ["--fix"], listing);
                assert.equal(result.status, fixed.status);
                assert.deepEqual(result.listing, fixed.stdout);
                assert.equal(findingLines(result.findings) + result.summary + "\n", fixed.stderr);
                assert.deepEqual(result.diff, runNative("quorbel-check", ["--diff"], listing).stdout);
            }
        });
    }
});

test("dataLines gives what quorbel-check --data-lines gives", async (t) => {
    for (const c of programs) {
        await t.test(c.name, () => {
            const program = bytes(c.program);
            const result = quorbel.dataLines(program, { name: "prog.bas" });
            assert.equal(result.status, c.status);
            assert.equal(text(result.listing), c.listing);
            if (c.severities) {
                assert.deepEqual(result.findings.map((finding) => finding.severity), c.severities);
            }
            assert.equal(quorbel.convert(result.listing).status, 0, "the listing converts");
            if (nativePrograms) {
                const native = runNative("quorbel-check", ["--data-lines", "prog.bas"], new Uint8Array(0),
                                         { "prog.bas": program });
                assert.equal(result.status, native.status);
                assert.deepEqual(result.listing, native.stdout);
                assert.equal(findingLines(result.findings) + result.summary + "\n", native.stderr);
            }
        });
    }
});

test("list gives quorbel-list's listing, or its refusal as a RangeError", async (t) => {
    for (const c of listings) {
        await t.test(c.name, () => {
            const data = hex(c.bytes);
            const native = nativePrograms ? runNative("quorbel-list", c.args, data) : null;
            if (c.refused) {
                let message = null;
                assert.throws(() => quorbel.list(data, c.options), (error) => {
                    message = error.message;
                    return error instanceof RangeError && c.refused.test(error.message);
                });
                if (native) {
                    assert.equal(native.status, 1);
                    assert.equal(message + "\n", native.stderr);
                }
                return;
            }
            const listing = quorbel.list(data, c.options);
            assert.equal(text(listing), c.listing);
            assert.deepEqual([...quorbel.convert(listing).bytes], c.bytes, "the listing converts back");
            if (native) {
                assert.equal(native.status, 0);
                assert.deepEqual(listing, native.stdout);
            }
        });
    }
});

// Every call that throws leaves the module usable: each is followed by a conversion.
const misuses = [
    { name: "a string for bytes", call: () => quorbel.convert("10 DATA 1\n"), error: TypeError },
    { name: "an array for bytes", call: () => quorbel.check([49]), error: TypeError },
    { name: "no bytes at all", call: () => quorbel.list(), error: TypeError },
    { name: "options that are no object", call: () => quorbel.check(bytes(""), "game.lst"), error: TypeError },
    { name: "an unknown option", call: () => quorbel.check(bytes(""), { file: "x" }), error: TypeError },
    { name: "a name that is no string", call: () => quorbel.repair(bytes(""), { name: 7 }), error: TypeError },
    { name: "a start given as text", call: () => quorbel.list(bytes("x"), { start: "10" }), error: TypeError },
    { name: "a flag given as a number", call: () => quorbel.list(bytes("x"), { crlf: 1 }), error: TypeError },
    { name: "a negative step", call: () => quorbel.list(bytes("x"), { step: -1 }), error: RangeError },
    { name: "a chunk that is no bytes", call: () => quorbel.convertStream().push("x"), error: TypeError },
    { name: "a push after the end", call: () => { const s = quorbel.convertStream(); s.end(); s.push(bytes("")); }, error: TypeError },
    { name: "a second end", call: () => { const s = quorbel.checkStream(); s.end(); s.end(); }, error: TypeError },
];

test("bad arguments throw, and the module stays usable", async (t) => {
    for (const c of misuses) {
        await t.test(c.name, () => {
            assert.throws(c.call, c.error);
            assert.deepEqual([...quorbel.convert(bytes("10 DATA 7\n")).bytes], [7]);
        });
    }
});

test("a stream stops reading at a rejected line, and says so", () => {
    const stream = quorbel.convertStream();
    stream.push(bytes("10 DATA 1\n5 DATA 2\n" + "20 DATA 3\n".repeat(1000)));
    stream.push(bytes("30 DATA 4\n"));
    const end = stream.end();
    assert.equal(end.status, 2);
    assert.equal(stream.status, 2);
    assert.equal(stream.done, true);
    assert.equal(text(end.echo), "5 DATA 2\r\n\r\n");
});

test("the version is the programs'", () => {
    assert.match(quorbel.version, /^\d+\.\d+\.\d+$/);
    if (nativePrograms) {
        assert.equal(runNative("quorbel-list", ["--version"], new Uint8Array(0)).stdout.toString(),
                     bytes(`quorbel-list ${quorbel.version}\n`).toString());
    }
});
