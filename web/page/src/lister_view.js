// The lister view: any file, quorbel-list's options as form fields, the listing it writes, whether
// that converts back to the file's bytes, and its download.
import { Cancelled } from "./converter_client.js";
import { $, disable, outputName, plural } from "./page_parts.js";
import { decode } from "./text_bytes.js";

// The lister view takes a file whole, and its listing is about five times its size.
const listLimit = 64 << 20;
// After listing a file larger than this, the worker starts anew, to give back the memory it took.
const recycleAbove = 8 << 20;

let converter;
let listFile = null;
let listUrl = "";

function listOptions() {
    const number = (id) => {
        const text = $(id).value.trim();
        return text === "" ? undefined : Number(text);
    };
    return {
        start: number("list-start"),
        step: number("list-step"),
        perLine: number("list-per-line"),
        base: $("list-base").value,
        lowerCase: $("list-lower").checked,
        crlf: $("list-crlf").checked,
        endByte: $("list-end").checked,
    };
}

export function chooseListFile(file) {
    listFile = file;
    $("list-file-name").textContent = `${file.name}, ${plural(file.size, "byte")}`;
    makeListing();
}

async function makeListing() {
    const status = $("list-status");
    if (!listFile) {
        status.textContent = "Choose a file first.";
        return;
    }
    if (listFile.size > listLimit) {
        status.textContent = `${listFile.name} holds ${(listFile.size / 1e6).toFixed(1)} MB: a file this large is listed with quorbel-list, whose listing would not fit in this page.`;
        return;
    }
    status.textContent = `Making the listing of ${listFile.name}…`;
    let result;
    try {
        result = await converter.request("list", { file: listFile, options: listOptions() });
    } catch (error) {
        status.textContent = error instanceof Cancelled ? "" : error.message;
        $("list-output").textContent = "";
        $("list-count").textContent = "";
        disable($("list-download"));
        return;
    }
    // The module's memory grew for this file and its listing, and never shrinks.
    if (listFile.size > recycleAbove) converter.recycle();
    const { listing: text, back } = result;
    const shown = text.subarray(0, 1 << 18);
    $("list-output").textContent = decode(shown) + (shown.length < text.length ? "\n…\n" : "");
    $("list-count").textContent = `${plural(text.length, "byte")} of listing`;
    status.textContent = back.same
        ? `The listing converts back to the same ${plural(back.count, "byte")}.`
        : `The listing does not convert back to the file's bytes (status ${back.status}, ${plural(back.count, "byte")}).`;
    if (listUrl) URL.revokeObjectURL(listUrl);
    listUrl = URL.createObjectURL(new Blob([text]));
    const link = $("list-download");
    link.href = listUrl;
    link.download = outputName(listFile.name, ".lst");
    link.textContent = `Download ${link.download}`;
    link.removeAttribute("aria-disabled");
}

export function startLister(client) {
    converter = client;
    $("list-file").addEventListener("change", (event) => {
        const [file] = event.target.files;
        if (file) chooseListFile(file);
        event.target.value = "";
    });
    $("list-form").addEventListener("submit", (event) => {
        event.preventDefault();
        makeListing();
    });
}
