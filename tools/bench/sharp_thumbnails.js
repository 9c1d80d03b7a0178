// The sharp peer of tools/bench/speed.sh: fits every file named after the
// options inside WIDTHxHEIGHT (never enlarging), one file after another, on
// as many threads as asked, and writes each as FORMAT into DIR, stripped of
// metadata, JPEG at quality 75.
//
//   node sharp_thumbnails.js THREADS WIDTHxHEIGHT FORMAT DIR FILE...
const path = require('path');
const sharp = require(path.join(process.env.SHARP_PREFIX, 'node_modules', 'sharp'));

async function main() {
  const [threads, size, format, dir, ...files] = process.argv.slice(2);
  const [width, height] = size.split('x').map(Number);
  sharp.concurrency(Number(threads));
  sharp.cache(false);
  for (const file of files) {
    const out = path.join(dir, path.basename(file).replace(/\.[^.]+$/, '.' + format));
    let pipeline = sharp(file).resize(width, height, { fit: 'inside', withoutEnlargement: true });
    pipeline = format === 'jpg' ? pipeline.jpeg({ quality: 75 }) : pipeline.toFormat(format);
    await pipeline.toFile(out);
  }
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
