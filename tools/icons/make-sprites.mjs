// Turns the committed sprite list (assets/Sprites/icons.json) into SVG sprites in the build's assets.
//   node make-sprites.mjs LIST ICON_SET_JSON OUT_DIR
// Each entry: sprite path -> { icon, color, background: "circle" | "rounded" | "square" (optional),
// backgroundColor, badge: number of tier pips (optional) }; an entry with a background may leave out the
// icon and is then the plain shape (panels, tiles). When the icon set is missing (offline machine), a plain glyph
// with the icon's initial stands in, and a warning says so.
import fs from "node:fs";
import path from "node:path";

const [listPath, iconSetPath, outDir] = process.argv.slice(2);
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

const size = list.size ?? 256;
const colorPattern = /^#[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?$/;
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

function standIn(name, color) {
  const letter = name.charAt(0).toUpperCase();
  return `<text x="256" y="330" font-size="260" text-anchor="middle" font-family="DejaVu Sans" fill="${color}">${letter}</text>`;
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
  for (const key of ["color", "backgroundColor"]) {
    if (entry[key] !== undefined && !colorPattern.test(entry[key])) throw new Error(`${sprite}: bad ${key}`);
  }
  const color = entry.color ?? "#FFFFFF";
  const body = entry.icon === undefined ? null : iconBody(entry.icon);
  if (iconSet && entry.icon !== undefined && !body) throw new Error(`${sprite}: no icon "${entry.icon}" in the set`);
  // A background leaves a margin so the glyph does not touch its edge.
  const glyph = body
      ? `<g fill="${color}" ${hasBackground ? 'transform="translate(76 76) scale(0.703)"' : ""}>${body.replaceAll("currentColor", color)}</g>`
      : entry.icon === undefined ? "" : standIn(entry.icon, color);
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}" viewBox="0 0 512 512">` +
      backgroundShape(entry.background, entry.backgroundColor ?? "#333333") + glyph +
      (Number.isInteger(entry.badge) ? badge(Math.min(entry.badge, 5)) : "") + `</svg>\n`;
  const file = path.join(outDir, `${sprite}.svg`);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, svg);
  written++;
}
console.log(`make-sprites: ${written} sprites in ${outDir}`);
