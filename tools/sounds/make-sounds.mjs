// Turns the committed sound list (assets/Sounds/sounds.json) into WAV effects in the build's assets.
//   node make-sounds.mjs LIST GENERATOR_DIR OUT_DIR
// GENERATOR_DIR is where npm installed the jsfxr package (its node_modules' parent). The list holds shared
// sample settings and one jsfxr parameter set per sound path; a parameter left out keeps jsfxr's default.
// When the generator is missing (offline machine) no sound is written, a warning says so, and the game
// runs silent. Noise is drawn from a generator seeded by the sound's path, so a build makes the same files.
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";

const [listPath, generatorDir, outDir] = process.argv.slice(2);
if (!listPath || !generatorDir || !outDir) {
  console.error("usage: make-sounds.mjs LIST GENERATOR_DIR OUT_DIR");
  process.exit(2);
}

let jsfxr = null;
try {
  jsfxr = createRequire(path.join(path.resolve(generatorDir), "package.json"))("jsfxr");
} catch {
  console.warn("make-sounds: the jsfxr generator is not installed (no package registry?); the game plays no sound");
  process.exit(0);
}

const list = JSON.parse(fs.readFileSync(listPath, "utf8"));
const soundPattern = /^Sounds(\/[A-Za-z0-9_-]+)+$/;
const signed = new Set(jsfxr.parameters.signed);
const known = new Set(jsfxr.parameters.order);
const sample = { sound_vol: 0.25, sample_rate: 44100, sample_size: 16, ...list.sample };
if (![8, 16].includes(sample.sample_size)) throw new Error("sample.sample_size must be 8 or 16");
if (![11025, 22050, 44100].includes(sample.sample_rate)) throw new Error("bad sample.sample_rate");

// The list is data: keep every path inside the output folder and every value inside its range.
function checkedParameters(sound, entry) {
  for (const [key, value] of Object.entries(entry)) {
    if (!known.has(key) && key !== "sound_vol") throw new Error(`${sound}: unknown parameter "${key}"`);
    if (typeof value !== "number" || !Number.isFinite(value)) throw new Error(`${sound}: ${key} is no number`);
    if (key === "wave_type" && ![0, 1, 2, 3].includes(value)) throw new Error(`${sound}: wave_type is 0 to 3`);
    const low = signed.has(key) ? -1 : 0;
    if (key !== "wave_type" && (value < low || value > 1)) throw new Error(`${sound}: ${key} out of range`);
  }
  return { ...sample, ...entry };
}

// mulberry32, seeded by the path's FNV-1a hash.
function seededRandom(text) {
  let seed = 2166136261;
  for (const c of text) seed = Math.imul(seed ^ c.charCodeAt(0), 16777619);
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const random = Math.random;
let written = 0;
for (const [sound, entry] of Object.entries(list.sounds)) {
  if (!soundPattern.test(sound)) throw new Error(`bad sound path "${sound}"`);
  const params = new jsfxr.Params().fromJSON(checkedParameters(sound, entry));
  Math.random = seededRandom(sound);
  const wave = new jsfxr.SoundEffect(params).generate();
  Math.random = random;
  const file = path.join(outDir, `${sound}.wav`);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, Buffer.from(wave.wav));
  written++;
}
console.log(`make-sounds: ${written} sounds in ${outDir}`);
