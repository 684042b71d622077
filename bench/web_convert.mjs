// The JavaScript API's convert beside the native quorbel, for bench/web_package_side_by_side.sh:
//
//     node bench/web_convert.mjs memory PACKAGE NATIVE LISTING ROUNDS
//         each round converts the listing held in memory with convert(), and the same bytes from
//         the file with the native quorbel, one after the other; prints the median wall times
//         in milliseconds, their ratio, and the first round's convert() apart, which includes
//         the compilation of the module's code.
//     node bench/web_convert.mjs stream PACKAGE NATIVE LISTING
//         pushes the listing read from its file in chunks of 1 MiB through convertStream(), and
//         prints the largest WebAssembly memory seen, in MiB, with the bytes written, which must
//         be the native quorbel's, byte for byte (compared by their SHA-256).
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { closeSync, openSync, readFileSync, readSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const [mode, packageFolder, native, listingPath, rounds = "7"] = process.argv.slice(2);
const { load } = await import(pathToFileURL(join(resolve(packageFolder), "quorbel.js")).href);
const quorbel = await load();
const out = join(tmpdir(), `quorbel-web-bench-${process.pid}.bin`);

// The native quorbel on the file as its standard input: its wall time in milliseconds.
function nativeRun() {
    const input = openSync(listingPath, "r");
    const start = performance.now();
    const run = spawnSync(native, [out], { stdio: [input, "ignore", "inherit"] });
    const time = performance.now() - start;
    closeSync(input);
    if (run.status !== 0) {
        throw new Error(`the native quorbel ended with ${run.status}`);
    }
    return time;
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

if (mode === "memory") {
    const listing = new Uint8Array(readFileSync(listingPath));
    const converts = [];
    const natives = [];
    for (let round = 0; round < Number(rounds); ++round) {
        natives.push(nativeRun());
        const start = performance.now();
        const result = quorbel.convert(listing);
        converts.push(performance.now() - start);
        if (result.status !== 0) {
            throw new Error(`convert gave status ${result.status}`);
        }
    }
    const c = median(converts);
    const n = median(natives);
    console.log(`${c.toFixed(0)} ${n.toFixed(0)} ${(c / n).toFixed(2)} ${converts[0].toFixed(0)}`);
} else if (mode === "stream") {
    const stream = quorbel.convertStream();
    const written = createHash("sha256");
    const chunk = new Uint8Array(1 << 20);
    const input = openSync(listingPath, "r");
    let largest = quorbel.memoryBytes;
    for (let count; (count = readSync(input, chunk, 0, chunk.length, null)) > 0;) {
        written.update(stream.push(chunk.subarray(0, count)));
        largest = Math.max(largest, quorbel.memoryBytes);
    }
    closeSync(input);
    const end = stream.end();
    written.update(end.bytes);
    largest = Math.max(largest, quorbel.memoryBytes);
    nativeRun();
    const same = createHash("sha256").update(readFileSync(out)).digest("hex") ===
                 written.digest("hex");
    if (end.status !== 0 || !same) {
        throw new Error(`the stream gave status ${end.status}, and ${same ? "the" : "other"} bytes`);
    }
    console.log(`${(largest / (1 << 20)).toFixed(1)} ${stream.bytesRead}`);
}
rmSync(out, { force: true });
