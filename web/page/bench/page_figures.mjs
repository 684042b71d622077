// Figures of the page in headless Chromium, for the README: how soon the page opened from
// file:// shows its first check (median of 7 loads), and for a 100 MB listing given to it, the
// wall time of its conversion in the worker and the peak memory of the browser's processes
// against their memory before, beside the listing's size. Prints; asserts nothing.
//
//   node web/page/bench/page_figures.mjs        (after the web build and the release build)
import { randomBytes } from "node:crypto";
import { mkdtemp, readFile, readdir, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { chooseFile, openSite, run, settled } from "../test/browser.mjs";

const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The resident memory of a process and all its descendants, in MiB.
async function treeMemory(pid) {
    let total = 0;
    const children = new Map();
    for (const entry of await readdir("/proc")) {
        if (!/^\d+$/.test(entry)) continue;
        try {
            const status = await readFile(`/proc/${entry}/status`, "utf8");
            const parent = Number(/^PPid:\s+(\d+)/m.exec(status)?.[1]);
            const resident = Number(/^VmRSS:\s+(\d+)/m.exec(status)?.[1] ?? 0);
            children.set(Number(entry), { parent, resident });
        } catch {
            // The process ended while it was read.
        }
    }
    const within = new Set([pid]);
    for (let grew = true; grew; ) {
        grew = false;
        for (const [id, { parent }] of children) {
            if (within.has(parent) && !within.has(id)) {
                within.add(id);
                grew = true;
            }
        }
    }
    for (const id of within) total += children.get(id)?.resident ?? 0;
    return total / 1024;
}

const loads = [];
for (let round = 0; round < 7; round += 1) {
    const site = await openSite("file");
    await settled(site.page);
    loads.push(await site.page.evaluate(() => performance.now()));
    await site.close();
}
console.log(`first check shown ${median(loads).toFixed(0)} ms after the page began to load (median of 7)`);

const scratch = await mkdtemp(path.join(tmpdir(), "quorbel-figures-"));
const values = path.join(scratch, "values.bin");
await writeFile(values, randomBytes(27_400_000));
const listing = path.join(scratch, "large.lst");
await writeFile(listing, run("quorbel-list", ["-n", "120", values]).stdout);
const size = (await readFile(listing)).length;

const site = await openSite("file");
const pid = site.browser.process().pid;
const before = await treeMemory(pid);
let peak = before;
let sampling = true;
const sampler = (async () => {
    while (sampling) {
        peak = Math.max(peak, await treeMemory(pid));
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
})();
const start = performance.now();
await chooseFile(site.page, "#open-listing", listing);
await settled(site.page, { timeout: 600_000 });
const seconds = (performance.now() - start) / 1000;
sampling = false;
await sampler;
await site.close();
await rm(scratch, { recursive: true, force: true });
console.log(
    `a ${(size / 1e6).toFixed(1)} MB listing converted and checked in ${seconds.toFixed(1)} s; ` +
        `the browser's memory ${before.toFixed(0)} MiB before, ${peak.toFixed(0)} MiB at most ` +
        `(${((peak - before) / (size / 1048576)).toFixed(2)} times the listing's size above it)`,
);
