// The page's side of the worker: requests as promises, progress as it comes, and Cancel, which
// ends the worker at once and starts a fresh one for the next request.
import workerText from "worker-text";

export class Cancelled extends Error {}

export class ConverterClient {
    constructor(onFailure) {
        this.url = URL.createObjectURL(new Blob([workerText], { type: "text/javascript" }));
        this.onFailure = onFailure;
        this.pending = new Map();
        this.next = 1;
        this.worker = null;
    }

    start() {
        let worker;
        try {
            worker = new Worker(this.url);
        } catch {
            throw new Error("This browser did not start the converter: it may forbid workers for pages opened from a folder.");
        }
        worker.onmessage = ({ data }) => {
            const request = this.pending.get(data.id);
            if (!request) return;
            if ("progress" in data) {
                request.onProgress?.(data.progress);
                return;
            }
            this.pending.delete(data.id);
            if ("failure" in data) request.reject(new Error(data.failure));
            else request.resolve(data.result);
        };
        worker.onerror = (event) => {
            event.preventDefault();
            this.stop(new Error("The converter stopped working. Try again; if it stops again, reload the page."));
        };
        this.worker = worker;
    }

    request(op, args, { transfer = [], onProgress } = {}) {
        if (!this.worker) this.start();
        const id = this.next++;
        return new Promise((resolve, reject) => {
            this.pending.set(id, { resolve, reject, onProgress });
            this.worker.postMessage({ id, op, ...args }, transfer);
        });
    }

    // Ends the worker when it has nothing to do, and with it the memory that a large call grew.
    recycle() {
        if (this.pending.size > 0) return;
        this.worker?.terminate();
        this.worker = null;
    }

    // Ends the worker and whatever it was doing; every request still open is rejected with `why`.
    stop(why = new Cancelled("Cancelled.")) {
        this.worker?.terminate();
        this.worker = null;
        const open = [...this.pending.values()];
        this.pending.clear();
        for (const request of open) request.reject(why);
        if (!(why instanceof Cancelled)) this.onFailure(why.message);
    }
}
