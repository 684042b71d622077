// A listing of 100 MB given to the page: converted and checked in the worker as it is, with a
// progress bar that moves while the page still answers, a Cancel that stops it, and bytes whose
// SHA-256 is that of the native program's.
import assert from "node:assert/strict";
import { createHash, randomBytes } from "node:crypto";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { chooseFile, download, openSite, run, settled, text } from "./browser.mjs";

const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

describe("a 100 MB listing", () => {
    let scratch;
    let site;
    let listing;
    before(async () => {
        scratch = await mkdtemp(path.join(tmpdir(), "quorbel-large-"));
        const values = path.join(scratch, "values.bin");
        await writeFile(values, randomBytes(27_400_000));
        // The largest lines the lister writes, and a last line with a warning.
        const listed = run("quorbel-list", ["-n", "120", values]).stdout;
        listing = path.join(scratch, "large.lst");
        await writeFile(listing, Buffer.concat([listed, Buffer.from("999999999 DATA 092\n")]));
        site = await openSite("file");
    });
    after(async () => {
        await site?.close();
        await rm(scratch, { recursive: true, force: true });
    });

    it("converts in the worker with progress to its end, Cancel stops it, and the bytes are quorbel's", async () => {
        const { page } = site;
        const bytes = await readFile(listing);
        assert.ok(bytes.length >= 100_000_000, `${bytes.length} bytes of listing`);
        const out = path.join(scratch, "large.bin");
        run("quorbel", [out], bytes);
        const expected = sha256(await readFile(out));
        const check = run("quorbel-check", ["large.lst"], undefined, scratch);
        const summary = check.stderr.toString().trim();
        const [where, message] = check.stdout.toString().trim().split(": warning: ");

        await chooseFile(page, "#open-listing", listing);
        // Generous bounds, for a slow machine: they stop a hang and time nothing.
        const long = { timeout: 600_000 };
        await page.waitForFunction(() => document.getElementById("progress").value > 0, long);
        await page.click("#cancel");
        await settled(page, long);
        assert.equal(await text(page, "#summary"), "The conversion of large.lst was cancelled.");

        await page.evaluate(() => {
            window.progressSeen = [];
            const bar = document.getElementById("progress");
            new MutationObserver(() => window.progressSeen.push(bar.value)).observe(bar, { attributes: true });
        });
        await chooseFile(page, "#open-listing", listing);
        await page.waitForFunction(() => window.progressSeen.some((value) => value > 0 && value < 1), long);
        // The page answers while the worker converts.
        assert.ok((await page.$eval("#progress", (bar) => bar.value)) < 1);
        await settled(page, long);
        const seen = await page.evaluate(() => window.progressSeen);
        assert.equal(seen.at(-1), 1);
        assert.ok(seen.every((value, index) => index === 0 || value >= seen[index - 1]), "progress only grows");
        assert.match(await text(page, "#large-note"), /too large to edit here\. It is converted and checked as it is\./);
        assert.equal(await text(page, "#summary"), summary);
        assert.deepEqual(await page.$$eval("#findings .finding", (items) => items.map((item) => item.textContent)), [
            `${where.replace("large.lst:", "")} warning ${message.replaceAll("`", "")}`,
        ]);
        assert.equal(sha256(await download(site, "#download")), expected);
    });
});
