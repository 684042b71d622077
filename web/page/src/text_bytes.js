// The editor's text and the listing's bytes, one for the other with nothing lost: well-formed
// UTF-8 is shown as its characters, and every other byte above 0x7F as the lone surrogate
// U+DC00 + byte, which no well-formed UTF-8 decodes to. So encode(decode(b)) is b for any bytes,
// and text typed in the editor is encoded as UTF-8.

const escapeBase = 0xdc00;

// The length of the well-formed UTF-8 sequence at bytes[i], or 0 where none starts.
function sequenceLength(bytes, i) {
    const b = bytes[i];
    const next = (k, low = 0x80, high = 0xbf) => i + k < bytes.length && bytes[i + k] >= low && bytes[i + k] <= high;
    if (b >= 0xc2 && b <= 0xdf) return next(1) ? 2 : 0;
    if (b === 0xe0) return next(1, 0xa0) && next(2) ? 3 : 0;
    if (b === 0xed) return next(1, 0x80, 0x9f) && next(2) ? 3 : 0;
    if (b >= 0xe1 && b <= 0xef) return next(1) && next(2) ? 3 : 0;
    if (b === 0xf0) return next(1, 0x90) && next(2) && next(3) ? 4 : 0;
    if (b >= 0xf1 && b <= 0xf3) return next(1) && next(2) && next(3) ? 4 : 0;
    if (b === 0xf4) return next(1, 0x80, 0x8f) && next(2) && next(3) ? 4 : 0;
    return 0;
}

const utf8 = new TextDecoder("utf-8", { fatal: true });

export function decode(bytes) {
    const pieces = [];
    let run = 0; // start of the bytes not yet decoded
    let i = 0;
    const flush = (end) => {
        if (end > run) pieces.push(utf8.decode(bytes.subarray(run, end)));
    };
    while (i < bytes.length) {
        if (bytes[i] < 0x80) {
            i += 1;
            continue;
        }
        const length = sequenceLength(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        flush(i);
        pieces.push(String.fromCharCode(escapeBase + bytes[i]));
        i += 1;
        run = i;
    }
    flush(i);
    return pieces.join("");
}

const encoder = new TextEncoder();
const escaped = /[\udc80-\udcff]/;

export function encode(text) {
    if (!escaped.test(text)) return encoder.encode(text);
    const parts = [];
    let run = 0;
    for (let i = 0; i < text.length; i += 1) {
        const unit = text.charCodeAt(i);
        const before = i > 0 ? text.charCodeAt(i - 1) : 0;
        // A low surrogate after a high one is half of a character, not an escaped byte.
        if (unit >= 0xdc80 && unit <= 0xdcff && !(before >= 0xd800 && before <= 0xdbff)) {
            parts.push(encoder.encode(text.slice(run, i)), Uint8Array.of(unit - escapeBase));
            run = i + 1;
        }
    }
    parts.push(encoder.encode(text.slice(run)));
    return joined(parts);
}

// The byte strings one after the other, as one.
export function joined(parts) {
    const all = new Uint8Array(parts.reduce((length, part) => length + part.length, 0));
    let at = 0;
    for (const part of parts) {
        all.set(part, at);
        at += part.length;
    }
    return all;
}

// The byte that an escape in the text stands for, or -1 for any other character.
export function escapedByte(character) {
    const unit = character.charCodeAt(0);
    return character.length === 1 && unit >= 0xdc80 && unit <= 0xdcff ? unit - escapeBase : -1;
}

// Where in `text` (one editor line) the byte at `offset` from its start stands, in UTF-16 units.
export function textOffset(text, offset) {
    let bytes = 0;
    let i = 0;
    while (i < text.length && bytes < offset) {
        const code = text.codePointAt(i);
        const units = code > 0xffff ? 2 : 1;
        if (escapedByte(text.slice(i, i + units)) >= 0 || code < 0x80) bytes += 1;
        else if (code < 0x800) bytes += 2;
        else if (code <= 0xffff) bytes += 3;
        else bytes += 4;
        i += units;
    }
    return i;
}
