// The page's worker: every call into the module runs here, so that typing never waits for it.
// A request is { id, op, ...arguments }; the answer is { id, result } or { id, failure } with a
// message in plain words, and a long conversion also posts { id, progress } as it goes.
import { load } from "quorbel";
import { joined } from "./text_bytes.js";

const chunkSize = 1 << 20;
// How much of a large result travels back for the page to show; the rest stays in a Blob.
const shownBytes = 1 << 16;
const shownFindings = 2000;

// A check as it travels back: its first findings, the count of them all, and its first error,
// where quorbel stops.
function shown(check) {
    return {
        ...check,
        findings: check.findings.slice(0, shownFindings),
        total: check.findings.length,
        firstError: check.findings.find((finding) => finding.severity === "error") ?? null,
    };
}

function analyse(q, listing, name) {
    const check = shown(q.check(listing, { name }));
    const convert = q.convert(listing);
    let data = null;
    if (check.program) {
        // A module without the DATA statements' listing still checks and converts the program.
        try {
            const lines = q.dataLines(listing, { name });
            data = { ...lines, check: shown(q.check(lines.listing, { name })), convert: q.convert(lines.listing) };
        } catch {
            data = null;
        }
    }
    return { check, convert, data };
}

// Converts and checks a file in chunks, keeping the bytes written as a Blob. Only the first
// findings travel back, with the count of them all.
async function convertFile(q, id, file, name) {
    const converter = q.convertStream();
    const checker = q.checkStream({ name });
    const parts = [];
    const head = [];
    let headLength = 0;
    let count = 0;
    const findings = [];
    let total = 0;
    let firstError = null;
    const take = (bytes) => {
        if (bytes.length === 0) return;
        parts.push(bytes);
        count += bytes.length;
        if (headLength < shownBytes) {
            head.push(bytes.subarray(0, shownBytes - headLength));
            headLength += head.at(-1).length;
        }
    };
    const found = (more) => {
        total += more.length;
        firstError ??= more.find((finding) => finding.severity === "error") ?? null;
        findings.push(...more.slice(0, Math.max(0, shownFindings - findings.length)));
    };
    for (let offset = 0; offset < file.size; offset += chunkSize) {
        const chunk = new Uint8Array(await file.slice(offset, offset + chunkSize).arrayBuffer());
        found(checker.push(chunk));
        if (converter.status === null) take(converter.push(chunk));
        postMessage({ id, progress: (offset + chunk.length) / file.size });
    }
    const convert = converter.end();
    take(convert.bytes);
    const check = checker.end();
    found(check.findings);
    return {
        check: { ...check, findings, total, firstError },
        convert: { status: convert.status, echo: convert.echo, count, head: joined(head), blob: new Blob(parts) },
    };
}

function listAndBack(q, bytes, options) {
    const listing = q.list(bytes, options);
    const back = q.convert(listing);
    const same = back.status === 0 && back.bytes.length === bytes.length && back.bytes.every((b, i) => b === bytes[i]);
    return { listing, back: { status: back.status, count: back.bytes.length, same } };
}

const operations = {
    analyse: (q, { listing, name }) => analyse(q, listing, name),
    repair: (q, { listing, name }) => {
        const result = q.repair(listing, { name });
        return { ...result, diff: new TextDecoder().decode(result.diff) };
    },
    convertFile: (q, { id, file, name }) => convertFile(q, id, file, name),
    list: async (q, { file, options }) => listAndBack(q, new Uint8Array(await file.arrayBuffer()), options),
};

// The words a failure is shown in: the module's own message for a refused argument, and for
// anything else a sentence that says what did not work, never a stack.
function plainWords(error) {
    if (error instanceof WebAssembly.RuntimeError) {
        return "This is too large for the converter's memory in this page; quorbel and quorbel-check take files of any size.";
    }
    if (error instanceof RangeError || error instanceof TypeError || error === startFailure) return error.message;
    if (error instanceof DOMException) return "The file could not be read. It may have been moved, or the browser may not be allowed to read it.";
    return "The converter failed on this input" + (error && error.message ? `: ${error.message}` : ".");
}

let module = null;
const startFailure = new Error("The converter could not start in this browser: it may have WebAssembly turned off.");

function start() {
    module ??= load().catch(() => {
        module = null;
        throw startFailure;
    });
    return module;
}

self.onmessage = async ({ data }) => {
    const { id, op } = data;
    try {
        const q = await start();
        const result = await operations[op](q, data);
        postMessage({ id, result });
    } catch (error) {
        // A module that ran out of memory has stopped: the next call loads a new one.
        if (error instanceof WebAssembly.RuntimeError) module = null;
        postMessage({ id, failure: plainWords(error) });
    }
};
