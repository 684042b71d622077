// The page in headless Chromium, opened from file:// and from a server on 127.0.0.1, used as a
// person uses it: typing into the editor, choosing files, clicking. What it shows and downloads
// is compared with what the native programs give for the same bytes.
import assert from "node:assert/strict";
import { randomBytes } from "node:crypto";
import { mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, afterEach, before, beforeEach, describe, it } from "node:test";
import { chooseFile, download, dropFile, openSite, origins, root, run, settled, text, typeListing } from "./browser.mjs";

const ascii = (bytes) => Buffer.from(bytes).toString("latin1");
const lastLine = (bytes) => ascii(bytes).trimEnd().split("\n").at(-1);

// The echo as the page shows it: CR and LF as marks named so, each LF also breaking the line.
const shownEcho = (bytes) => ascii(bytes).replace(/\r/g, "CR").replace(/\n/g, "LF\n");

let scratch;
before(async () => {
    scratch = await mkdtemp(path.join(tmpdir(), "quorbel-page-"));
});
after(() => rm(scratch, { recursive: true, force: true }));

async function fixture(name, bytes) {
    const file = path.join(scratch, name);
    await writeFile(file, bytes);
    return file;
}

// The findings in the list below the editor, as "LINE:COLUMN SEVERITY MESSAGE".
const findingList = (page) =>
    page.$$eval("#findings .finding:not(.more)", (items) => items.map((item) => item.textContent.trim()));

// The text of the editor's lines, joined by LF.
const editorText = (page) => page.$$eval(".cm-line", (lines) => lines.map((line) => line.textContent).join("\n"));

// Waits until the editor has measured its lines anew after a resize: each line number as tall as
// its line.
const nextFrames = (page) =>
    page.waitForFunction(() => {
        const numbers = [...document.querySelectorAll(".cm-lineNumbers .cm-gutterElement")].filter((number) => number.style.visibility !== "hidden");
        const lines = [...document.querySelectorAll(".cm-line")];
        return lines.every((line, index) => Math.abs(numbers[index]?.offsetHeight - line.offsetHeight) < 1);
    });

// Where the editor's caret stands, as "LINE:COLUMN" from 1, counting characters.
const caretPlace = (page) =>
    page.evaluate(() => {
        const selection = getSelection();
        const line = selection.anchorNode.parentElement.closest(".cm-line");
        const range = document.createRange();
        range.setStart(line, 0);
        range.setEnd(selection.anchorNode, selection.anchorOffset);
        return `${[...line.parentElement.children].indexOf(line) + 1}:${range.toString().length + 1}`;
    });

for (const origin of origins) {
    describe(`the page opened from ${origin === "file" ? "a folder (file://)" : "a server on 127.0.0.1"}`, () => {
        let site;
        before(async () => {
            site = await openSite(origin);
        });
        after(() => site?.close());
        beforeEach(async () => {
            await site.page.reload({ waitUntil: "load" });
            await site.page.waitForSelector(".cm-content");
            await settled(site.page);
        });
        afterEach(() => {
            assert.deepEqual(site.outside, [], "requests outside the site's own files");
            assert.deepEqual(site.problems, [], "errors on the page");
        });

        it("marks the font example's four warnings as it is typed and gives quorbel-check's summary", async () => {
            const listing = "5000 data 092,087,233,089,057\n";
            const { page } = site;
            await typeListing(page, listing);
            await settled(page);
            const native = run("quorbel-check", ["-"], listing);
            assert.equal(await text(page, "#summary"), lastLine(native.stderr));
            const found = await findingList(page);
            assert.deepEqual(
                found.map((entry) => entry.split(" ")[0]),
                ["1:11", "1:15", "1:23", "1:27"],
            );
            const messages = ascii(native.stdout).split("\n").filter((line) => line.includes(": warning: "));
            for (const [index, message] of messages.entries()) {
                // The list shows the quoted words as code, without their backquotes.
                const words = message.split(": warning: ")[1].replaceAll("`", "");
                assert.equal(found[index], `${message.split(":").slice(1, 3).join(":")} warning ${words}`);
            }
            assert.equal(await page.$$eval(".cm-lintRange-warning", (marks) => marks.length), 4);
            assert.ok((await page.$$(".cm-gutter-lint .cm-lint-marker-warning")).length >= 1, "a mark in the gutter");
            // The message on hover, and a list entry that takes the caret to its place.
            const underline = await page.$$(".cm-lintRange-warning");
            await underline[1].hover();
            await page.waitForSelector(".cm-tooltip-lint");
            assert.match(await text(page, ".cm-tooltip-lint"), /`087` is read as 0 and then 87/);
            await (await page.$$("#findings button"))[2].click();
            assert.equal(await caretPlace(page), "1:23");
            // The bytes are what quorbel writes, shown as od shows them.
            const od = "000000 00 5c 00 57 e9 00 59 2f                          >.\\.W..Y/<\n000008";
            assert.equal((await text(page, "#hex")).trim(), od);
            assert.equal(await text(page, "#byte-count"), "8 bytes");

            // What is typed is its UTF-8, beyond ASCII too: two bytes for each ä take this line past
            // 499 bytes, where quorbel reads the rest as a line of its own.
            const typed = `10 DATA 1,2,3 ${"ä".repeat(250)}\n20 DATA 4,€\n`;
            await page.click("#new-listing");
            await typeListing(page, typed);
            await settled(page);
            run("quorbel", [path.join(scratch, "typed.bin")], Buffer.from(typed, "utf8"));
            assert.deepEqual(await download(site, "#download"), await readFile(path.join(scratch, "typed.bin")));
            assert.equal(await text(page, "#summary"), lastLine(run("quorbel-check", ["-"], Buffer.from(typed, "utf8")).stderr));
            assert.match(await text(page, "#stop-text"), /^quorbel stops at line 1 with status 2\./);
        });

        it("downloads the sample listing's bytes, and says where quorbel stops on a rejected line", async () => {
            const { page } = site;
            await chooseFile(page, "#open-listing", path.join(root, "examples/sample.lst"));
            await settled(page);
            assert.equal(await text(page, "#listing-name"), "sample.lst");
            assert.deepEqual(await download(site, "#download"), await readFile(path.join(root, "examples/sample.bin")));
            assert.equal(await page.$eval("#download", (link) => link.download), "sample.bin");
            assert.equal(await page.$eval("#stop-note", (note) => note.hidden), true);

            const rejected = "10 DATA 1,2\r\n20 DATA 3\r\n15 DATA 4\r\n30 DATA 5\r\n";
            await chooseFile(page, "#open-listing", await fixture("rejected.lst", rejected));
            await settled(page);
            const native = run("quorbel", [path.join(scratch, "rejected.bin")], rejected);
            assert.equal(native.status, 2);
            assert.match(await text(page, "#stop-text"), /^quorbel stops at line 3 with status 2\./);
            assert.match(await text(page, "#stop-text"), /only the 3 bytes of the lines before it are written/);
            assert.equal(await text(page, "#stop-echo"), shownEcho(native.stdout));
            assert.deepEqual(await download(site, "#download"), await readFile(path.join(scratch, "rejected.bin")));
            assert.equal(await page.$$eval(".cm-stop-line", (lines) => lines.map((line) => line.textContent).join()), "15 DATA 4CR");
        });

        it("opens a listing dropped on the page, and lists a file dropped on the lister view", async () => {
            const { page } = site;
            await dropFile(page, path.join(root, "examples/sample.lst"));
            await settled(page);
            assert.equal(await text(page, "#listing-name"), "sample.lst");
            assert.deepEqual(await download(site, "#download"), await readFile(path.join(root, "examples/sample.bin")));
            await page.click("#show-list");
            await dropFile(page, path.join(root, "examples/sample.bin"), { listing: false });
            await page.waitForFunction(() => /converts back/.test(document.getElementById("list-status").textContent));
            assert.deepEqual(await download(site, "#list-download"), run("quorbel-list", [path.join(root, "examples/sample.bin")]).stdout);
        });

        it("converts a file's own bytes, CR LF, lone CR, 0x1A and bytes above 0x7F, and an edit changes only its line", async () => {
            const { page } = site;
            const bytes = Buffer.concat([
                Buffer.from("10 DATA 1,2\r\n20 DATA 3\r30 DATA 4\n40 DATA 5 \xe9\xff,6\n", "latin1"),
                Buffer.from("50 DATA 7 ä,8\n60 DATA 9\x00,10\n70 DATA 11\x1a80 DATA 12\n", "utf8"),
            ]);
            await chooseFile(page, "#open-listing", await fixture("bytes.lst", bytes));
            await settled(page);
            run("quorbel", [path.join(scratch, "bytes.bin")], bytes);
            assert.deepEqual(await download(site, "#download"), await readFile(path.join(scratch, "bytes.bin")));
            assert.equal(await page.$$eval(".cm-line", (lines) => lines.length), 7, "a lone CR is no line break");
            const marks = await page.$$eval(".cm-byte", (all) => all.map((mark) => mark.title));
            for (const expected of ["byte 0x0D, CR", "byte 0xE9, not UTF-8", "byte 0xFF, not UTF-8", "byte 0x00, NUL", "byte 0x1A, SUB"]) {
                assert.ok(marks.some((title) => title.includes(expected)), `a mark for ${expected} among ${marks}`);
            }
            assert.equal(await text(page, "#summary"), lastLine(run("quorbel-check", ["-"], bytes).stderr));

            // Typed at the end of the first line, before its CR: every other byte stays.
            await page.click(".cm-line");
            await page.keyboard.press("End");
            await page.keyboard.press("ArrowLeft");
            await page.keyboard.type(",250");
            await settled(page);
            const edited = Buffer.concat([Buffer.from("10 DATA 1,2,250"), bytes.subarray("10 DATA 1,2".length)]);
            run("quorbel", [path.join(scratch, "edited.bin")], edited);
            assert.deepEqual(await download(site, "#download"), await readFile(path.join(scratch, "edited.bin")));
        });

        it("shows quorbel-check's findings and summary and quorbel's bytes for listings from outside", async () => {
            const { page } = site;
            const long = `10 DATA ${Array.from({ length: 140 }, (_, i) => (i * 7) % 256).join(",")},09\n20 DATA 1\n`;
            // Name, listing, and whether it is a whole program.
            const listings = [
                ["hex.lst", "1000 DATA 0xA9,0x00,0x8D,0x20,0xD0 : REM border\r\n1010 DATA &HFF,$10,1.5\r\n", false],
                ["long.lst", long, false],
                ["tabs.lst", "10 DATA 1\t,2\n20 DATA -3,300,4\n30 DATA 5,,6\n\n40 DATA\n", false],
                ["order.lst", "10 DATA 1\r\n20 DATA 2\r\n20 DATA 3\r\n30 DATA 4\r\n", false],
                ["program.bas", "10 DATA 1\r\n20 DATA 2\r\n20 DATA 3\r\n30 PRINT\r\n", true],
                ["empty.lst", "", false],
            ];
            for (const [name, listing, whole] of listings) {
                await chooseFile(page, "#open-listing", await fixture(name, listing));
                await settled(page);
                const check = run("quorbel-check", [name], undefined, scratch);
                assert.equal(await text(page, "#summary"), lastLine(check.stderr), name);
                // A whole program's list also holds the notes of taking its DATA statements.
                const found = ascii(check.stdout) + (whole ? ascii(run("quorbel-check", ["--data-lines", name], undefined, scratch).stderr) : "");
                const places = found
                    .split("\n")
                    .filter((line) => line.startsWith(`${name}:`))
                    .map((line) => line.split(":").slice(1, 3).map(Number))
                    .sort(([line, column], [other, otherColumn]) => line - other || column - otherColumn)
                    .map((place) => place.join(":"));
                assert.deepEqual((await findingList(page)).map((entry) => entry.split(" ")[0]), places, name);
                // Each entry takes the caret to its place; these listings are ASCII, a byte a character.
                for (const [index, button] of (await page.$$("#findings button")).entries()) {
                    await button.click();
                    assert.equal(await caretPlace(page), places[index], name);
                }
                // A whole program's bytes are those of its DATA statements, with no stop at its first
                // other statement.
                const program = !(await page.$eval("#program-note", (note) => note.hidden));
                assert.equal(program, whole, name);
                const converted = program ? run("quorbel-check", ["--data-lines", "-"], listing).stdout : listing;
                const native = run("quorbel", [path.join(scratch, `${name}.bin`)], converted);
                assert.deepEqual(await download(site, "#download"), await readFile(path.join(scratch, `${name}.bin`)), name);
                assert.equal(await page.$eval("#stop-note", (note) => note.hidden), native.status === 0, name);
            }
        });

        it("repairs as quorbel-check --fix does, after showing its diff, and the repair undoes", async () => {
            const { page } = site;
            const listing = "5000 data 092,087,233,089,057\n5010 data &H55,$0F : data 1,300\n";
            const file = await fixture("font.lst", listing);
            await chooseFile(page, "#open-listing", file);
            await settled(page);
            await page.click("#repair");
            await page.waitForSelector("#repair-dialog[open]");
            const diff = run("quorbel-check", ["--diff", "font.lst"], undefined, scratch);
            assert.equal(await text(page, "#repair-diff"), ascii(diff.stdout));
            await page.click("#repair-apply");
            await settled(page);
            const fixed = ascii(run("quorbel-check", ["--fix", file]).stdout);
            assert.equal(await editorText(page), fixed);
            assert.equal(await text(page, "#summary"), lastLine(run("quorbel-check", ["-"], fixed).stderr));
            await page.keyboard.down("Control");
            await page.keyboard.press("z");
            await page.keyboard.up("Control");
            await settled(page);
            assert.equal(await editorText(page), listing);
        });

        it("offers a whole program's DATA statements and converts them, the program a click away", async (t) => {
            const program =
                '10 REM LOADER\n20 FOR I=0 TO 5: READ A: POKE 49152+I,A: NEXT I\n30 DATA 169,0,141\n' +
                '40 PRINT "READY": DATA 32,208\n50 DATA 96\n';
            const lines = run("quorbel-check", ["--data-lines", "-"], program);
            if (lines.status === 64) {
                t.skip("this quorbel-check has no --data-lines");
                return;
            }
            const { page } = site;
            await chooseFile(page, "#open-listing", await fixture("loader.bas", program));
            await settled(page);
            if (await page.$eval("#program-note", (note) => note.hidden)) {
                t.skip("this module's check does not tell a whole program");
                return;
            }
            assert.match(await text(page, "#program-text"), /whole BASIC program/);
            run("quorbel", [path.join(scratch, "loader.bin")], lines.stdout);
            const expected = await readFile(path.join(scratch, "loader.bin"));
            assert.deepEqual(await download(site, "#download"), expected);
            await page.click("#program-toggle");
            await settled(page);
            assert.equal(await editorText(page), ascii(lines.stdout));
            assert.deepEqual(await download(site, "#download"), expected);
            assert.equal(await page.$eval("#download", (link) => link.download), "loader.bin");
            await page.click("#program-toggle");
            await settled(page);
            assert.equal(await editorText(page), program);
        });

        it("makes the listing of a random file with quorbel-list's options, which converts back", async () => {
            const { page } = site;
            const bytes = randomBytes(3001);
            const file = await fixture("random.dat", bytes);
            await page.click("#show-list");
            const fields = [
                ["#list-start", "100", "-s"],
                ["#list-step", "5", "-i"],
                ["#list-per-line", "16", "-n"],
            ];
            for (const [selector, value] of fields) {
                await page.click(selector, { clickCount: 3 });
                await page.keyboard.type(value);
            }
            await page.select("#list-base", "hex");
            await page.click("#list-lower");
            await page.click("#list-crlf");
            await chooseFile(page, "#list-file", file);
            await page.waitForFunction(() => /converts back|does not/.test(document.getElementById("list-status").textContent));
            assert.equal(await text(page, "#list-status"), "The listing converts back to the same 3,001 bytes.");
            const native = run("quorbel-list", [...fields.flatMap(([, value, option]) => [option, value]), "-b", "hex", "-l", "-c", file]);
            const listing = await download(site, "#list-download");
            assert.equal(await page.$eval("#list-download", (link) => link.download), "random.lst");
            assert.deepEqual(listing, native.stdout);
            run("quorbel", [path.join(scratch, "random.back")], listing);
            assert.deepEqual(await readFile(path.join(scratch, "random.back")), bytes);

            // A value the program refuses, and line numbers past 2147483647, are refused with its own
            // words (the module names each option by its long name), and nothing is offered.
            const all = ["-b", "hex", "-l", "-c"];
            const refusals = [
                ["#list-per-line", "0", "16", ["--start", "100", "--step", "5", "--per-line", "0", ...all]],
                ["#list-start", "2147483000", "100", ["--start", "2147483000", "--step", "5", "--per-line", "16", ...all]],
            ];
            for (const [selector, value, good, args] of refusals) {
                await page.click(selector, { clickCount: 3 });
                await page.keyboard.type(value);
                await page.click("#list-make");
                await page.waitForFunction(() => !/converts back|Making/.test(document.getElementById("list-status").textContent));
                const refusal = run("quorbel-list", args, bytes);
                assert.equal(refusal.status, 1);
                assert.equal(await text(page, "#list-status"), ascii(refusal.stderr).trim());
                assert.equal(await page.$eval("#list-download", (link) => link.getAttribute("aria-disabled")), "true");
                await page.click(selector, { clickCount: 3 });
                await page.keyboard.type(good);
            }
        });
    });
}

describe("the page for everyone", () => {
    let site;
    before(async () => {
        site = await openSite("file");
    });
    after(() => site?.close());

    it("names every control and reaches the editor and the download by keyboard alone", async () => {
        const { page } = site;
        const tree = await page.accessibility.snapshot({ interestingOnly: false });
        const unnamed = [];
        const walk = (node) => {
            if (["button", "link", "textbox", "combobox", "checkbox", "spinbutton"].includes(node.role) && !node.name?.trim()) unnamed.push(node.role);
            for (const child of node.children ?? []) walk(child);
        };
        walk(tree);
        assert.deepEqual(unnamed, []);
        await typeListing(page, "5000 data 092,087\n");
        await settled(page);
        // F8 in the editor goes to the next finding.
        await page.keyboard.down("Control");
        await page.keyboard.press("Home");
        await page.keyboard.up("Control");
        await page.keyboard.press("F8");
        assert.equal(await caretPlace(page), "1:11");
        await page.keyboard.press("F8");
        assert.equal(await caretPlace(page), "1:15");
        await page.evaluate(() => document.activeElement.blur());
        const reached = new Set();
        for (let press = 0; press < 12; press += 1) {
            await page.keyboard.press("Tab");
            reached.add(await page.evaluate(() => document.activeElement.id || document.activeElement.className));
        }
        for (const stop of ["open-listing", "repair", "cm-content", "download"]) {
            assert.ok([...reached].some((name) => name.includes(stop)), `${stop} among ${[...reached]}`);
        }
        // The file chooser opens from the keyboard too.
        await page.focus("#open-listing");
        const [chooser] = await Promise.all([page.waitForFileChooser(), page.keyboard.press("Space")]);
        await chooser.cancel();
        assert.equal(await page.$eval("#summary", (summary) => summary.getAttribute("aria-live")), "polite");
        const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
        assert.match(policy, /default-src 'none'/);
        // The policy itself refuses another origin, before any request leaves.
        const refused = await page.evaluate(
            () =>
                new Promise((done) => {
                    document.addEventListener("securitypolicyviolation", (event) => done(event.blockedURI), { once: true });
                    fetch("http://127.0.0.1:9/").catch(() => {});
                }),
        );
        assert.equal(refused, "http://127.0.0.1:9/");
        assert.deepEqual(site.outside, []);
    });

    it("says in plain words that a file cannot be read, in both views", async () => {
        const { page } = site;
        const folder = await mkdtemp(path.join(scratch, "folder-"));
        await chooseFile(page, "#open-listing", folder);
        await settled(page);
        assert.equal(await text(page, "#failure"), `${path.basename(folder)} could not be read. It may have been moved, or the browser may not be allowed to read it.`);
        await page.click("#show-list");
        await chooseFile(page, "#list-file", folder);
        await page.waitForFunction(() => /could not be read/.test(document.getElementById("list-status").textContent));
        assert.equal(await text(page, "#list-status"), "The file could not be read. It may have been moved, or the browser may not be allowed to read it.");
        await page.click("#show-convert");
        await page.click("#new-listing");
    });

    it("leaves screenshots at 1280x800 and 360x740, light and dark", async () => {
        const { page } = site;
        const shots = path.join(root, "build/web");
        await chooseFile(page, "#open-listing", path.join(root, "examples/sample.lst"));
        await settled(page);
        for (const [width, height, scheme] of [[1280, 800, "light"], [360, 740, "light"], [1280, 800, "dark"]]) {
            await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
            await page.setViewport({ width, height });
            await nextFrames(page);
            const file = path.join(shots, `page-${width}x${height}-${scheme}.png`);
            await page.screenshot({ path: file });
            if (process.env.QUORBEL_SCREENSHOT && width === 1280 && scheme === "light") {
                await page.screenshot({ path: path.join(root, "web/page/screenshot.png") });
            }
            const wide = await page.evaluate(() => document.documentElement.scrollWidth);
            assert.ok(wide <= width, `the page is ${wide} px wide in a ${width} px window`);
        }
        await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
        await page.click("#show-list");
        await chooseFile(page, "#list-file", path.join(root, "examples/sample.bin"));
        await page.waitForFunction(() => /converts back/.test(document.getElementById("list-status").textContent));
        for (const [width, height] of [[1280, 800], [360, 740]]) {
            await page.setViewport({ width, height });
            await nextFrames(page);
            await page.screenshot({ path: path.join(shots, `lister-${width}x${height}.png`) });
        }
    });
});
