// The page and its converter view: a listing typed, pasted, opened or dropped is checked and
// converted in the worker as it changes, and its findings, its summary, where quorbel stops and
// its bytes are shown; the lister view is lister_view.js. What a listing means is the module's to
// say: the page only shows its answers.
import { EditorView } from "@codemirror/view";
import { Cancelled, ConverterClient } from "./converter_client.js";
import { controlName, editorState, jumpTo, showFindings } from "./editor.js";
import { hexRows, offsetText } from "./hex_view.js";
import { chooseListFile, startLister } from "./lister_view.js";
import { $, disable, outputName, plural } from "./page_parts.js";
import { decode, encode } from "./text_bytes.js";

// A file larger than this is converted and checked as it is, without an editor.
const editorLimit = 4 << 20;
// The hex view shows this many bytes more at each "Show more bytes".
const hexBytesAtOnce = 1 << 14;
const checkDelay = 250;

const converter = new ConverterClient(showFailure);

function showFailure(message) {
    $("failure").textContent = message;
    $("failure").hidden = !message;
}

// The listing the converter view shows: its name, its bytes as opened (kept while unedited, so
// that what is converted is the file itself), and a program put aside while its DATA statements
// are shown.
const listing = { name: "", bytes: new Uint8Array(0), edited: false, program: null, large: null };
let view;
let timer = 0;
let running = false;
let again = false;
let converting = false;
let openCount = 0;
let shownBytes = { bytes: new Uint8Array(0), count: 0, blob: null, upTo: 0 };
let downloadUrl = "";

function currentBytes() {
    return listing.edited ? encode(view.state.doc.toString()) : listing.bytes;
}

// body[data-opened] counts the files opened, read or refused, for whoever drives the page.
function countOpened() {
    openCount += 1;
    document.body.dataset.opened = String(openCount);
}

// body[data-busy] tells whether a check or a conversion is waiting or running, for whoever
// drives the page.
function updateBusy() {
    document.body.dataset.busy = String(timer !== 0 || running || converting);
}

function scheduleCheck() {
    clearTimeout(timer);
    timer = setTimeout(() => {
        timer = 0;
        runCheck();
    }, checkDelay);
    updateBusy();
}

async function runCheck() {
    if (running) {
        again = true;
        return;
    }
    running = true;
    updateBusy();
    const doc = view.state.doc;
    try {
        const bytes = currentBytes();
        const result = await converter.request("analyse", { listing: bytes, name: listing.name || "listing" });
        if (view.state.doc === doc) showAnalysis(result);
        showFailure("");
    } catch (error) {
        if (!(error instanceof Cancelled)) showFailure(error.message);
    } finally {
        running = false;
        if (again) {
            again = false;
            runCheck();
        }
        updateBusy();
    }
}

// The editor's findings and summary are those of its text; for a whole program, the bytes are
// those of its DATA statements, and quorbel's stop at its first other statement is not shown.
function showAnalysis({ check, convert, data }) {
    const asProgram = data !== null && listing.program === null;
    showProgramNote(asProgram ? data : null);
    const shownConvert = asProgram ? data.convert : convert;
    // A program's findings also hold what taking its DATA statements noted, each at its place.
    const findings = asProgram
        ? [...check.findings, ...data.findings].sort((a, b) => a.line - b.line || a.column - b.column)
        : check.findings;
    showFindings(view, findings, asProgram ? null : stopLine(check, convert));
    showSummary(check);
    showFindingList(findings, true, check.total + (asProgram ? data.findings.length : 0));
    showStop(shownConvert, asProgram ? data.check : check);
    showBytes(shownConvert.bytes, shownConvert.bytes.length, null);
}

// Whether quorbel stopped at a line it rejects: its statuses 2 and 3.
function stoppedAtLine(convert) {
    return convert.status === 2 || convert.status === 3;
}

// The line quorbel stops at: the first error of the check, where the conversion stopped.
function stopLine(check, convert) {
    if (!stoppedAtLine(convert)) return null;
    return check.firstError?.line ?? null;
}

function showSummary(check) {
    $("summary").textContent = check.summary;
    $("summary").dataset.status = String(check.status);
}

function showFindingList(findings, jumpable, total) {
    const list = $("findings");
    list.replaceChildren();
    for (const finding of findings) {
        const item = document.createElement("li");
        item.className = "finding";
        item.dataset.severity = finding.severity;
        const where = `${finding.line}:${finding.column}`;
        const content = jumpable ? document.createElement("button") : document.createElement("span");
        if (jumpable) {
            content.type = "button";
            content.addEventListener("click", () => jumpTo(view, finding.line, finding.column));
        }
        const place = document.createElement("span");
        place.className = "place";
        place.textContent = where;
        const kind = document.createElement("span");
        kind.className = "severity";
        kind.textContent = finding.severity;
        const message = document.createElement("span");
        message.className = "message";
        showQuoted(message, finding.message);
        content.append(place, " ", kind, " ", message);
        item.append(content);
        list.append(item);
    }
    if (total > findings.length) {
        const item = document.createElement("li");
        item.className = "finding more";
        item.textContent = `and ${plural(total - findings.length, "more finding")}, not shown`;
        list.append(item);
    }
    $("findings-title").textContent = findings.length === 0 ? "No findings" : `Findings (${total.toLocaleString("en")})`;
}

// A message with its `quoted` words as code.
function showQuoted(element, message) {
    message.split("`").forEach((piece, index) => {
        if (index % 2 === 0) element.append(piece);
        else {
            const code = document.createElement("code");
            code.textContent = piece;
            element.append(code);
        }
    });
}

// The echo as quorbel writes it, each control byte as a mark, each LF also ending its line.
function showEcho(element, echo) {
    element.replaceChildren();
    const text = decode(echo);
    let run = "";
    for (const character of text) {
        const code = character.charCodeAt(0);
        if (character.length === 1 && (code < 0x20 || code === 0x7f)) {
            element.append(run);
            run = "";
            const mark = document.createElement("span");
            mark.className = "cm-byte";
            mark.textContent = controlName(code);
            element.append(mark);
            if (code === 0x0a) element.append("\n");
        } else run += character;
    }
    element.append(run);
}

function showStop(convert, check) {
    const stopped = stoppedAtLine(convert);
    $("stop-note").hidden = !stopped;
    if (!stopped) return;
    const error = check?.firstError;
    const where = error ? ` at line ${error.line}` : "";
    $("stop-text").textContent =
        `quorbel stops${where} with status ${convert.status}. It prints the line as below, and only the ` +
        `${plural(convert.count ?? convert.bytes.length, "byte")} of the lines before it are written.`;
    $("stop-why").replaceChildren();
    if (error) showQuoted($("stop-why"), error.message);
    showEcho($("stop-echo"), convert.echo);
}

function showProgramNote(data) {
    const note = $("program-note");
    if (listing.program) {
        note.hidden = false;
        $("program-text").textContent =
            `These are the DATA statements of the program ${listing.program.name || "you typed"}, each under its own line number; the bytes are theirs.`;
        $("program-toggle").textContent = "Back to the program";
        return;
    }
    note.hidden = data === null;
    if (data === null) return;
    $("program-text").textContent =
        "This is a whole BASIC program, with other statements than DATA after its line numbers, so quorbel " +
        "would stop at the first of them. The bytes shown are those of its DATA statements alone, in the order BASIC reads them.";
    $("program-toggle").textContent = "Convert its DATA statements";
    listing.dataLines = data.listing;
}

function toggleProgram() {
    if (listing.program) {
        const program = listing.program;
        listing.program = null;
        Object.assign(listing, { name: program.name, bytes: program.bytes, edited: program.edited });
        view.setState(program.state);
    } else if (listing.dataLines) {
        listing.program = { name: listing.name, bytes: listing.bytes, edited: listing.edited, state: view.state };
        openText(listing.dataLines, listing.name);
        return;
    }
    showName();
    scheduleCheck();
}

// Nothing shown of an earlier listing while a large one converts.
function clearResult() {
    $("stop-note").hidden = true;
    showFindingList([], false, 0);
    showBytes(new Uint8Array(0), 0, null);
    disable($("download"));
}

function showBytes(bytes, count, blob) {
    shownBytes = { bytes, count, blob, upTo: 0 };
    $("byte-count").textContent = plural(count, "byte");
    $("hex").textContent = "";
    moreHex();
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    downloadUrl = URL.createObjectURL(blob ?? new Blob([bytes]));
    const link = $("download");
    link.href = downloadUrl;
    link.download = outputName(listing.program?.name ?? listing.name, ".bin");
    link.textContent = `Download ${link.download}`;
    link.removeAttribute("aria-disabled");
}

function moreHex() {
    const { bytes, count } = shownBytes;
    const to = shownBytes.upTo + hexBytesAtOnce;
    const lines = hexRows(bytes, shownBytes.upTo, to, count);
    if (to >= bytes.length && count === bytes.length) lines.push(offsetText(count, count));
    $("hex").textContent += lines.join("\n") + (lines.length ? "\n" : "");
    shownBytes.upTo = to;
    const rest = bytes.length - to;
    $("hex-more").hidden = rest <= 0;
    if (count > bytes.length && rest <= 0) $("hex").textContent += `… the first ${plural(bytes.length, "byte")} of ${count.toLocaleString("en")} shown; the download holds them all\n`;
}

function showName() {
    $("listing-name").textContent = listing.name;
}

function openText(bytes, name) {
    if (converting) converter.stop();
    listing.name = name;
    listing.bytes = bytes;
    listing.edited = false;
    listing.large = null;
    $("large-note").hidden = true;
    $("editor").hidden = false;
    view.setState(editorState(decode(bytes), edited));
    showName();
    scheduleCheck();
}

function edited() {
    listing.edited = true;
    scheduleCheck();
}

async function openListing(file) {
    showFailure("");
    listing.program = null;
    if (file.size > editorLimit) return convertLarge(file);
    let bytes;
    try {
        bytes = new Uint8Array(await file.arrayBuffer());
    } catch {
        showFailure(`${file.name} could not be read. It may have been moved, or the browser may not be allowed to read it.`);
        countOpened();
        return;
    }
    openText(bytes, file.name);
    countOpened();
}

async function convertLarge(file) {
    clearTimeout(timer);
    timer = 0;
    converter.stop();
    converting = true;
    updateBusy();
    countOpened();
    listing.name = file.name;
    listing.large = file;
    showName();
    view.setState(editorState("", edited));
    $("editor").hidden = true;
    $("program-note").hidden = true;
    $("large-note").hidden = false;
    $("large-note").textContent =
        `${file.name} holds ${(file.size / 1e6).toFixed(1)} MB, too large to edit here. It is converted and checked as it is.`;
    const box = $("progress-box");
    box.hidden = false;
    $("progress").value = 0;
    $("progress-text").textContent = file.name;
    $("summary").textContent = `Converting ${file.name}…`;
    $("summary").dataset.status = "";
    clearResult();
    try {
        const result = await converter.request("convertFile", { file, name: file.name }, {
            onProgress: (done) => {
                $("progress").value = done;
            },
        });
        $("progress").value = 1;
        const { check, convert } = result;
        showSummary(check);
        showFindingList(check.findings, false, check.total);
        showStop(convert, check);
        showBytes(convert.head, convert.count, convert.blob);
    } catch (error) {
        $("summary").textContent = error instanceof Cancelled ? `The conversion of ${file.name} was cancelled.` : "";
        if (!(error instanceof Cancelled)) showFailure(error.message);
    } finally {
        box.hidden = true;
        converting = false;
        updateBusy();
    }
}

// Repairs: the diff of quorbel-check --fix, applied on confirmation as one undoable change.
async function repair() {
    if (listing.large) {
        showFailure("A file this large is repaired with quorbel-check --fix, not here.");
        return;
    }
    const bytes = currentBytes();
    let result;
    try {
        result = await converter.request("repair", { listing: bytes, name: listing.name || "listing" });
    } catch (error) {
        if (!(error instanceof Cancelled)) showFailure(error.message);
        return;
    }
    const dialog = $("repair-dialog");
    const count = result.repairs;
    $("repair-text").textContent = count === 0
        ? "Nothing has one clear repair." + (result.findings.length ? " The findings left need your reading of the listing." : "")
        : `${plural(count, "repair")}. Every other byte stays as it is.`;
    $("repair-diff").textContent = result.diff;
    $("repair-diff").hidden = count === 0;
    $("repair-apply").hidden = count === 0;
    $("repair-cancel").textContent = count === 0 ? "Close" : "Cancel";
    dialog.repaired = result.listing;
    dialog.showModal();
}

function applyRepair() {
    const dialog = $("repair-dialog");
    dialog.close();
    const text = decode(dialog.repaired);
    const old = view.state.doc.toString();
    let start = 0;
    while (start < old.length && start < text.length && old[start] === text[start]) start += 1;
    let end = 0;
    while (end < old.length - start && end < text.length - start && old[old.length - 1 - end] === text[text.length - 1 - end]) end += 1;
    view.dispatch({ changes: { from: start, to: old.length - end, insert: text.slice(start, text.length - end) } });
    view.focus();
}

function showView(name) {
    const list = name === "list";
    $("convert-view").hidden = list;
    $("list-view").hidden = !list;
    $("show-convert").setAttribute("aria-pressed", String(!list));
    $("show-list").setAttribute("aria-pressed", String(list));
}

function start() {
    view = new EditorView({ state: editorState("", edited), parent: $("editor") });
    $("open-listing").addEventListener("change", (event) => {
        const [file] = event.target.files;
        if (file) openListing(file);
        event.target.value = "";
    });
    $("new-listing").addEventListener("click", () => {
        listing.program = null;
        openText(new Uint8Array(0), "");
        view.focus();
    });
    $("repair").addEventListener("click", repair);
    $("repair-apply").addEventListener("click", applyRepair);
    $("repair-cancel").addEventListener("click", () => $("repair-dialog").close());
    $("program-toggle").addEventListener("click", toggleProgram);
    $("cancel").addEventListener("click", () => converter.stop());
    $("hex-more").addEventListener("click", moreHex);
    $("show-convert").addEventListener("click", () => showView("convert"));
    $("show-list").addEventListener("click", () => showView("list"));
    startLister(converter);
    for (const link of [$("download"), $("list-download")]) {
        link.addEventListener("click", (event) => {
            if (link.getAttribute("aria-disabled") === "true") event.preventDefault();
        });
    }
    document.addEventListener("dragover", (event) => {
        event.preventDefault();
        document.body.classList.add("dropping");
    });
    document.addEventListener("dragleave", (event) => {
        if (event.relatedTarget === null) document.body.classList.remove("dropping");
    });
    document.addEventListener("drop", (event) => {
        event.preventDefault();
        document.body.classList.remove("dropping");
        const [file] = event.dataTransfer?.files ?? [];
        if (!file) return;
        if ($("list-view").hidden) openListing(file);
        else chooseListFile(file);
    });
    // The first check at once: it also starts the worker and its module.
    runCheck();
}

window.addEventListener("error", (event) => {
    showFailure("Something on this page went wrong. Reload it to start again; a file you opened is unchanged.");
    event.preventDefault();
});
window.addEventListener("unhandledrejection", (event) => {
    showFailure(event.reason?.message ? `Something on this page went wrong: ${event.reason.message}` : "Something on this page went wrong.");
    event.preventDefault();
});

if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
else start();
