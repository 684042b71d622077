// The module's WebAssembly travels inside this file, so the loader never looks in a folder for
// it: under Node as an ES module, where the loader would ask for __dirname, that name is empty.
var __dirname = "";
