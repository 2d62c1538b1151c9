// Shrinks the linked script in place with terser (Debian's node-terser):
// local names shortened and dead code dropped, about 15 % of the gzipped
// script. Top-level names and properties are kept, since the module's imports,
// the page and the browser test reach the script through them.
//
//   node minify.mjs FILE.js
//
// Without terser it leaves the file as it is, says so and succeeds: the
// script works either way, only larger.
import fs from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const [file] = process.argv.slice(2);
if (!file) {
  console.error('usage: node minify.mjs FILE.js');
  process.exit(2);
}
let terser;
try {
  terser = require('terser');
} catch (e) {
  console.log(`minify: no terser (Debian's node-terser); ${file} left as linked`);
  process.exit(0);
}
const source = fs.readFileSync(file, 'utf8');
const result = await terser.minify(source, { compress: { passes: 2 }, mangle: true, ecma: 2017 });
if (!result.code) {
  console.error(`minify: terser gave nothing for ${file}`);
  process.exit(1);
}
// Written beside and renamed into place: a stopped build leaves the linked file whole.
fs.writeFileSync(`${file}.part`, result.code);
fs.renameSync(`${file}.part`, file);
console.log(`minify: ${file} ${source.length} B -> ${result.code.length} B`);
