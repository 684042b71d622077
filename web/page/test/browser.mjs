// What the browser tests share: the system's Chromium driven headless through puppeteer-core,
// the built site opened from file:// or from a static server on 127.0.0.1, every request the
// page makes recorded (a test fails on any outside the site), and the native programs to compare
// with.
import { spawnSync } from "node:child_process";
import { createReadStream, existsSync } from "node:fs";
import { mkdtemp, readdir, readFile, rm, stat } from "node:fs/promises";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "../../..");
export const site = path.resolve(process.env.QUORBEL_SITE ?? path.join(root, "build/web/site"));
export const native = path.resolve(process.env.QUORBEL_NATIVE ?? path.join(root, "build/release"));
export const shots = path.resolve(process.env.QUORBEL_SHOTS ?? path.join(root, "build/web"));

function chromium() {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
        const found = spawnSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).stdout.trim();
        if (found) return found;
    }
    throw new Error("no Chromium on PATH: install the chromium package");
}

// The native program `name` run on `input` in the folder `cwd`, as a shell would run it.
export function run(name, args, input, cwd) {
    const result = spawnSync(path.join(native, name), args, { input, cwd, maxBuffer: 1 << 30 });
    // A program that ends before reading all its input leaves the pipe unread: no failure of its own.
    if (result.error && !(result.error.code === "EPIPE" && result.status !== null)) throw result.error;
    return { status: result.status, stdout: result.stdout, stderr: result.stderr };
}

// Serves the site's files and nothing else, on a port of the system's choosing.
async function serveSite() {
    const server = createServer(async (request, response) => {
        const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
        const file = path.join(site, name);
        const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".png": "image/png" };
        if (!file.startsWith(site + path.sep) || !existsSync(file) || !(await stat(file)).isFile()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { "content-type": types[path.extname(file)] ?? "application/octet-stream" });
        createReadStream(file).pipe(response);
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    return server;
}

export const origins = ["file", "server"];

// A browser with the site open in one page, from `origin` ("file" or "server").
export async function openSite(origin, { width = 1280, height = 800 } = {}) {
    const profile = await mkdtemp(path.join(tmpdir(), "quorbel-chromium-"));
    const downloads = await mkdtemp(path.join(tmpdir(), "quorbel-downloads-"));
    const args = [
        "--headless",
        "--disable-gpu",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        `--user-data-dir=${profile}`,
    ];
    if (process.getuid?.() === 0) args.push("--no-sandbox");
    const browser = await puppeteer.launch({ executablePath: chromium(), args, headless: true, userDataDir: profile });
    const server = origin === "server" ? await serveSite() : null;
    const base = server ? `http://127.0.0.1:${server.address().port}/` : pathToFileURL(site + path.sep).href;
    const page = await browser.newPage();
    await page.setViewport({ width, height });
    const session = await page.createCDPSession();
    await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads, eventsEnabled: true });
    const outside = [];
    const problems = [];
    // Every request passes through here: the site's own files, its Blob URLs and data: URLs go
    // on, anything else is recorded and refused.
    await page.setRequestInterception(true);
    page.on("request", (request) => {
        const url = request.url();
        if (url.startsWith(base) || url.startsWith("blob:") || url.startsWith("data:")) {
            request.continue();
        } else {
            outside.push(url);
            request.abort();
        }
    });
    page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    page.on("console", (message) => {
        if (message.type() === "error") problems.push(`console: ${message.text()}`);
    });
    await page.goto(`${base}index.html`, { waitUntil: "load" });
    await page.waitForFunction(() => document.querySelector(".cm-content") !== null);
    return {
        browser,
        page,
        outside,
        problems,
        downloads,
        async close() {
            await browser.close();
            server?.close();
            await rm(profile, { recursive: true, force: true });
            await rm(downloads, { recursive: true, force: true });
        },
    };
}

// Types `text` into the editor as a user would, key by key; line feeds as Enter.
export async function typeListing(page, text) {
    await page.click(".cm-content");
    for (const [index, line] of text.split("\n").entries()) {
        if (index > 0) await page.keyboard.press("Enter");
        if (line) await page.keyboard.type(line);
    }
}

// Gives `file` to the file input `selector`, through the file chooser that its label opens, and
// waits until the page has taken it in (a listing opened counts in body[data-opened]).
export async function chooseFile(page, selector, file) {
    const before = await page.evaluate(() => document.body.dataset.opened ?? "0");
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click(`label[for="${selector.slice(1)}"]`)]);
    await chooser.accept([file]);
    if (selector === "#open-listing") {
        await page.waitForFunction((count) => (document.body.dataset.opened ?? "0") !== count, {}, before);
    }
}

// Drops `file` on the page at its middle, as a file dragged from the desktop, and waits as
// chooseFile does.
export async function dropFile(page, file, { listing = true } = {}) {
    const before = await page.evaluate(() => document.body.dataset.opened ?? "0");
    const data = { items: [], files: [file], dragOperationsMask: 1 };
    const { width, height } = page.viewport();
    const point = { x: width / 2, y: height / 2 };
    await page.mouse.dragEnter(point, data);
    await page.mouse.dragOver(point, data);
    await page.mouse.drop(point, data);
    if (listing) await page.waitForFunction((count) => (document.body.dataset.opened ?? "0") !== count, {}, before);
}

// Waits until the check has answered for what the editor holds now and the page is at rest.
export async function settled(page, { timeout = 30_000 } = {}) {
    await page.waitForFunction(() => document.body.dataset.busy === "false", { polling: 50, timeout });
}

// Clicks the link `selector` and gives the bytes of the file it downloads.
export async function download(site, selector) {
    const name = await site.page.$eval(selector, (link) => link.download);
    const target = path.join(site.downloads, name);
    await rm(target, { force: true });
    await site.page.click(selector);
    // A download that never comes fails the test rather than hanging it.
    for (let wait = 0; ; wait += 1) {
        const names = await readdir(site.downloads);
        if (names.includes(name) && !names.some((entry) => entry.endsWith(".crdownload"))) break;
        if (wait === 2400) throw new Error(`${name} was not downloaded`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return readFile(target);
}

export const text = (page, selector) => page.$eval(selector, (element) => element.textContent);
