// What the page's views share: finding an element, counting in words, naming a download, and a
// download link with nothing to give.
export const $ = (id) => document.getElementById(id);

export function plural(count, one, many = `${one}s`) {
    return `${count.toLocaleString("en")} ${count === 1 ? one : many}`;
}

// `font.lst` gives `font.bin`; a listing with no name gives `listing.bin`.
export function outputName(name, suffix) {
    if (!name) return `listing${suffix}`;
    const dot = name.lastIndexOf(".");
    return (dot > 0 ? name.slice(0, dot) : name) + suffix;
}

// A download link with nothing to give.
export function disable(link) {
    link.setAttribute("aria-disabled", "true");
    link.removeAttribute("href");
}
