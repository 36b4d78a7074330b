// A small static server for the web build, on 127.0.0.1 only. It sends the headers that make
// the page cross-origin isolated (its threads share memory, which browsers allow only then).
// Run: node app/web/serve.mjs --root build-web/game/site [--port 8080]
// Or import { startServer } for tests, which may add routes of their own.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json; charset=utf-8",
  ".png": "image/png",
};

const ISOLATION = {
  "Cross-Origin-Opener-Policy": "same-origin",
  "Cross-Origin-Embedder-Policy": "require-corp",
  "Cross-Origin-Resource-Policy": "same-origin",
  "X-Content-Type-Options": "nosniff",
  // A quick look always sees the latest build.
  "Cache-Control": "no-store",
};

// routes: a map from a URL path to async (request, response) => void, tried before files;
// mounts: a map from a path prefix ending in "/" to another folder served under it.
export async function startServer({ root, port = 0, routes = {}, mounts = {} }) {
  const folders = Object.entries(mounts).map(([prefix, folder]) => [prefix, resolve(folder)]);
  const server = createServer(async (request, response) => {
    try {
      const url = new URL(request.url, "http://127.0.0.1");
      for (const [name, value] of Object.entries(ISOLATION)) response.setHeader(name, value);
      if (routes[url.pathname]) return await routes[url.pathname](request, response);
      if (request.method !== "GET" && request.method !== "HEAD") {
        response.writeHead(405, { Allow: "GET, HEAD" }).end();
        return;
      }
      let path = decodeURIComponent(url.pathname);
      let base = resolve(root);
      for (const [prefix, folder] of folders) {
        if (path.startsWith(prefix)) {
          base = folder;
          path = path.slice(prefix.length - 1);
          break;
        }
      }
      if (path.endsWith("/")) path += "index.html";
      const file = normalize(join(base, path));
      // Nothing outside the site folder, whatever the path says.
      if (file !== base && !file.startsWith(base + sep)) {
        response.writeHead(403).end();
        return;
      }
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) {
        response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
        return;
      }
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream", "Content-Length": body.length });
      response.end(request.method === "HEAD" ? undefined : body);
    } catch (error) {
      if (!response.headersSent) response.writeHead(500, { "Content-Type": "text/plain" });
      response.end(`server error: ${error.message}\n`);
    }
  });
  await new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", ok);
  });
  return { server, url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((ok) => server.close(ok)) };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const option = (name, fallback) => {
    const at = process.argv.indexOf(name);
    return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
  };
  const { url } = await startServer({ root: option("--root", "build-web/game/site"), port: Number(option("--port", "8080")) });
  console.log(`web: serving on ${url} (Ctrl-C stops)`);
}
