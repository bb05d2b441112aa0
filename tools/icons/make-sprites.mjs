// Turns the committed sprite list (assets/Sprites/icons.json) into SVG sprites in the build's assets.
//   node make-sprites.mjs LIST ICON_SET_JSON OUT_DIR [PALETTES_JSON]
// Each entry: sprite path -> { icon, color, background: "circle" | "rounded" | "square" (optional),
// backgroundColor: "#RRGGBB" or the name of a palette colour ("itemRare", from PALETTES_JSON, by default
// the game's UI/Palettes.json beside the list's folder), badge: number of tier pips (optional) }. A sprite whose background is a palette
// colour is drawn once per palette: the Standard palette's at the sprite's path, each other palette's under
// "Palettes/<name>/", where the game looks for it while that palette is on. An entry with a background may
// leave out the
// icon and is then the plain shape (panels, tiles). When the icon set is missing (offline machine), a simple
// geometric glyph stands in (one per warrior type, named by the sprite: warrior_bow_rare is a bow), and a
// warning says so. The glyphs are plain shapes: the game's SVG loader draws no text.
import fs from "node:fs";
import path from "node:path";

const [listPath, iconSetPath, outDir, palettesPath] = process.argv.slice(2);
if (!listPath || !iconSetPath || !outDir) {
  console.error("usage: make-sprites.mjs LIST ICON_SET_JSON OUT_DIR");
  process.exit(2);
}

const list = JSON.parse(fs.readFileSync(listPath, "utf8"));
let iconSet = null;
try {
  iconSet = JSON.parse(fs.readFileSync(iconSetPath, "utf8"));
} catch {
  console.warn(`make-sprites: icon set not found at ${iconSetPath}; drawing plain stand-in glyphs`);
}

const palettes = JSON.parse(
  fs.readFileSync(palettesPath ?? path.join(path.dirname(listPath), "..", "UI", "Palettes.json"), "utf8"));
const size = list.size ?? 256;
const colorPattern = /^#[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?$/;
const paletteColorPattern = /^[a-z][A-Za-z]*$/;
const paletteNamePattern = /^[A-Za-z]+$/;
for (const [name, colors] of Object.entries(palettes)) {
  if (!paletteNamePattern.test(name)) throw new Error(`bad palette name "${name}"`);
  for (const [key, value] of Object.entries(colors)) {
    if (!colorPattern.test(value)) throw new Error(`palette ${name}: bad colour for ${key}`);
  }
}

// A colour as the entry gives it, in the palette named.
function resolveColor(value, palette, sprite) {
  if (!paletteColorPattern.test(value)) return value;
  const color = palettes[palette]?.[value];
  if (!color) throw new Error(`${sprite}: the palette ${palette} has no colour "${value}"`);
  return color;
}
const namePattern = /^[a-z0-9-]+$/;
const spritePattern = /^[A-Za-z0-9_-]+(\/[A-Za-z0-9_-]+)*$/;

function iconBody(name) {
  if (!iconSet) return null;
  const alias = iconSet.aliases?.[name]?.parent;
  return iconSet.icons[name]?.body ?? (alias ? iconSet.icons[alias]?.body : null);
}

function backgroundShape(kind, color) {
  if (kind === "circle") return `<circle cx="256" cy="256" r="250" fill="${color}"/>`;
  if (kind === "rounded") return `<rect x="6" y="6" width="500" height="500" rx="72" fill="${color}"/>`;
  if (kind === "square") return `<rect width="512" height="512" fill="${color}"/>`;
  return "";
}

// Tier pips along the top-right corner: one per tier step, gold with a dark rim.
function badge(count) {
  let pips = "";
  for (let i = 0; i < count; i++) {
    const cx = 456 - i * 62;
    pips += `<circle cx="${cx}" cy="56" r="26" fill="#FFD24A" stroke="#3A2A00" stroke-width="8"/>`;
  }
  return pips;
}

// Stand-in glyphs on the icon set's 512 × 512 canvas, drawn in the entry's colour.
const standInGlyphs = {
  sword: (c) => `<polygon points="256,56 292,116 292,332 220,332 220,116" fill="${c}"/>` +
      `<rect x="156" y="332" width="200" height="40" rx="12" fill="${c}"/>` +
      `<rect x="234" y="372" width="44" height="84" rx="10" fill="${c}"/>`,
  bow: (c) => `<path d="M 196 64 A 220 220 0 0 1 196 448" fill="none" stroke="${c}" stroke-width="56"/>` +
      `<line x1="196" y1="64" x2="196" y2="448" stroke="${c}" stroke-width="12"/>` +
      `<polygon points="96,256 352,240 352,272" fill="${c}"/>`,
  catapult: (c) => `<rect x="88" y="336" width="336" height="48" rx="12" fill="${c}"/>` +
      `<circle cx="148" cy="416" r="40" fill="${c}"/><circle cx="364" cy="416" r="40" fill="${c}"/>` +
      `<line x1="200" y1="340" x2="372" y2="132" stroke="${c}" stroke-width="36"/>` +
      `<circle cx="384" cy="112" r="48" fill="${c}"/>`,
  potion: (c) => `<circle cx="256" cy="328" r="128" fill="${c}"/>` +
      `<rect x="212" y="112" width="88" height="120" fill="${c}"/>` +
      `<rect x="192" y="72" width="128" height="44" rx="12" fill="${c}"/>`,
  shield: (c) => `<path d="M 256 60 L 420 124 L 404 300 Q 384 404 256 456 Q 128 404 108 300 L 92 124 Z" ` +
      `fill="${c}"/>`,
  other: (c) => `<polygon points="256,80 432,256 256,432 80,256" fill="${c}"/>`,
};

// The warrior type a sprite names ("Sprites/EnemySprites/enemy_bow_skeleton" is a bow), else "other".
function standInType(sprite) {
  const type = /(?:^|\/)(?:warrior|enemy|boss)_([a-z]+)_/.exec(sprite)?.[1];
  return type in standInGlyphs ? type : "other";
}

function standIn(sprite, color) {
  return standInGlyphs[standInType(sprite)](color);
}

let written = 0;
for (const [sprite, entry] of Object.entries(list.sprites)) {
  // The list is data: keep every path inside the output folder and every value inside its form.
  if (!spritePattern.test(sprite)) throw new Error(`bad sprite path "${sprite}"`);
  const hasBackground = ["circle", "rounded", "square"].includes(entry.background);
  if (entry.icon === undefined && !hasBackground) throw new Error(`${sprite}: no icon and no background`);
  if (entry.icon !== undefined && !namePattern.test(entry.icon)) {
    throw new Error(`${sprite}: bad icon name "${entry.icon}"`);
  }
  if (entry.color !== undefined && !colorPattern.test(entry.color)) throw new Error(`${sprite}: bad color`);
  const background = entry.backgroundColor;
  if (background !== undefined && !colorPattern.test(background) && !paletteColorPattern.test(background)) {
    throw new Error(`${sprite}: bad backgroundColor`);
  }
  const color = entry.color ?? "#FFFFFF";
  const body = entry.icon === undefined ? null : iconBody(entry.icon);
  if (iconSet && entry.icon !== undefined && !body) throw new Error(`${sprite}: no icon "${entry.icon}" in the set`);
  // A background leaves a margin so the glyph does not touch its edge.
  const inset = hasBackground ? 'transform="translate(76 76) scale(0.703)"' : "";
  const glyph = body ? `<g fill="${color}" ${inset}>${body.replaceAll("currentColor", color)}</g>`
      : entry.icon === undefined ? "" : `<g ${inset}>${standIn(sprite, color)}</g>`;
  const svgIn = (palette) =>
    `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}" viewBox="0 0 512 512">` +
      backgroundShape(entry.background, resolveColor(background ?? "#333333", palette, sprite)) + glyph +
      (Number.isInteger(entry.badge) ? badge(Math.min(entry.badge, 5)) : "") + `</svg>\n`;
  const variants = background !== undefined && paletteColorPattern.test(background)
    ? Object.keys(palettes) : ["Standard"];
  for (const palette of variants) {
    const folder = palette === "Standard" ? outDir : path.join(outDir, "Palettes", palette);
    const file = path.join(folder, `${sprite}.svg`);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, svgIn(palette));
    written++;
  }
}
console.log(`make-sprites: ${written} sprites in ${outDir}`);
