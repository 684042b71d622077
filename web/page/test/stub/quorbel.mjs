// A stand-in for the WebAssembly module with the API's shape and fixed answers, for working on
// the page's layout where the module is not built. It knows no rule of the listing: every
// listing converts to no bytes and gives no finding. Never part of a built site.
const none = () => new Uint8Array(0);
const result = (status) => ({ status, findings: [], summary: "quorbel-check: (no module)", lines: 0, bytes: 0, errors: 0, warnings: 0 });

export async function load() {
    return {
        version: "stub",
        convert: () => ({ status: 0, bytes: none(), echo: none() }),
        check: () => result(0),
        repair: (listing) => ({ status: 0, listing, diff: none(), repairs: 0, findings: [], summary: "" }),
        list: () => none(),
        dataLines: () => ({ status: 0, listing: none(), findings: [] }),
        convertStream() {
            let read = 0;
            return {
                push(chunk) { read += chunk.length; return none(); },
                end: () => ({ status: 0, bytes: none(), echo: none() }),
                get bytesRead() { return read; },
                get bytesConverted() { return read; },
                status: null,
                done: false,
            };
        },
        checkStream: () => ({ push: () => [], end: () => result(0), bytesRead: 0, done: false }),
    };
}
