// A script in a link: the page's address with `#script=` and the script's
// name, code page and text, compressed (deflate) and written in base64url.
// The part after # is never sent to a server: the script goes from the
// browser of one person to the browser of another, through whatever they
// use to pass the link on.

const PREFIX = '#script=';

async function transformed(bytes, stream) {
  const response = new Response(new Blob([bytes]).stream().pipeThrough(stream));
  return new Uint8Array(await response.arrayBuffer());
}

function base64url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

/** The link to `page` (a URL) that holds the script {name, encoding, text}. */
export async function linkTo(page, { name, encoding, text }) {
  const json = new TextEncoder().encode(JSON.stringify({ name, encoding, text }));
  const packed = await transformed(json, new CompressionStream('deflate-raw'));
  const url = new URL(page);
  url.search = '';
  url.hash = `${PREFIX.slice(1)}${base64url(packed)}`;
  return url.href;
}

/** Whether the address's fragment holds a script. */
export function holdsScript(hash) {
  return hash.startsWith(PREFIX);
}

/**
 * The script {name, encoding, text} that the fragment `hash` holds; rejects
 * when it does not decode to one (cut short, changed, or never one).
 */
export async function scriptOfLink(hash) {
  const packed = fromBase64url(decodeURIComponent(hash.slice(PREFIX.length)));
  const json = new TextDecoder('utf-8', { fatal: true })
    .decode(await transformed(packed, new DecompressionStream('deflate-raw')));
  const script = JSON.parse(json);
  if (typeof script?.name !== 'string' || typeof script.text !== 'string' ||
      (script.encoding !== undefined && typeof script.encoding !== 'string')) {
    throw new Error('the link holds no script');
  }
  return script;
}
