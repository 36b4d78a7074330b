// The page's service worker thread: runs the browser's asynchronous services (fetch,
// WebCrypto, IndexedDB) for requests that the program's threads post into its shared memory
// and wait on. It has its own event loop, so it answers while the asking thread blocks, the
// page's main thread included. Request layout: see engine/browser/BrowserServices.cpp.
"use strict";

const POSTED = 1, SIZED = 2, BUFFER_GIVEN = 3, DONE = 4;
const FETCH = 1, PBKDF2_SHA1 = 2, AES_CBC_ENCRYPT = 3, AES_CBC_DECRYPT = 4;
const OUTBOX_ADD = 5, OUTBOX_READ = 6, OUTBOX_REMOVE_UP_TO = 7, OUTBOX_COUNT = 8;

let memory = null;
const words = () => new Int32Array(memory.buffer);
const bytes = () => new Uint8Array(memory.buffer);

// A copy out of shared memory: the browser's services refuse views of shared buffers.
function copyOut(pointer, length) {
  const copy = new Uint8Array(length);
  copy.set(bytes().subarray(pointer, pointer + length));
  return copy;
}

// Resolves once words[index] no longer holds `value` (or soon after, where the browser has no
// asynchronous wait).
function changed(index, value) {
  if (typeof Atomics.waitAsync === "function") {
    const wait = Atomics.waitAsync(words(), index, value);
    return wait.async ? wait.value : Promise.resolve();
  }
  return new Promise((resolve) => setTimeout(resolve, 2));
}

class ServiceFailure extends Error {}

async function answer(request, ok, status, payload) {
  let w = words();
  const at = request >> 2;
  w[at + 7] = ok ? 1 : 0;
  w[at + 8] = status;
  w[at + 9] = payload.length;
  Atomics.store(w, at, SIZED);
  Atomics.notify(w, at);
  while (Atomics.load(words(), at) === SIZED) await changed(at, SIZED);
  w = words();
  if (payload.length > 0) bytes().set(payload, w[at + 10]);
  Atomics.store(w, at, DONE);
  Atomics.notify(w, at);
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

async function handle(request) {
  const w = words();
  const at = request >> 2;
  const service = w[at + 2];
  const params = JSON.parse(decoder.decode(copyOut(w[at + 3], w[at + 4])) || "{}");
  const inputs = [];
  for (let i = 0; i < w[at + 5]; ++i) {
    const segment = (w[at + 6] >> 2) + 2 * i;
    inputs.push(copyOut(w[segment], w[segment + 1]));
  }
  const cancelled = () => Atomics.load(words(), at + 1) !== 0;
  try {
    const [status, payload] = await run(service, params, inputs, cancelled, at + 1);
    await answer(request, true, status, payload);
  } catch (error) {
    const reason = error instanceof ServiceFailure ? error.message : `${error.name || "Error"}: ${error.message || error}`;
    await answer(request, false, 0, encoder.encode(reason));
  }
}

async function run(service, params, inputs, cancelled, cancelIndex) {
  switch (service) {
    case FETCH: return fetchBytes(params, cancelled, cancelIndex);
    case PBKDF2_SHA1: {
      const [password, salt] = inputs;
      const key = await crypto.subtle.importKey("raw", password, "PBKDF2", false, ["deriveBits"]);
      const bits = await crypto.subtle.deriveBits({name: "PBKDF2", hash: "SHA-1", salt, iterations: params.iterations}, key, params.bytes * 8);
      return [0, new Uint8Array(bits)];
    }
    case AES_CBC_ENCRYPT:
    case AES_CBC_DECRYPT: {
      const [raw, iv, data] = inputs;
      const key = await crypto.subtle.importKey("raw", raw, "AES-CBC", false, ["encrypt", "decrypt"]);
      const out = service === AES_CBC_ENCRYPT ? await crypto.subtle.encrypt({name: "AES-CBC", iv}, key, data)
                                              : await crypto.subtle.decrypt({name: "AES-CBC", iv}, key, data);
      return [0, new Uint8Array(out)];
    }
    case OUTBOX_ADD: return outboxAdd(params);
    case OUTBOX_READ: return outboxRead(params);
    case OUTBOX_REMOVE_UP_TO: return outboxRemoveUpTo(params);
    case OUTBOX_COUNT: return outboxCount(params);
    default: throw new ServiceFailure(`unknown service ${service}`);
  }
}

// --- fetch ---------------------------------------------------------------------------------

async function fetchBytes(params, cancelled, cancelIndex) {
  const controller = new AbortController();
  let why = null;
  const stop = (reason) => { if (!why) { why = reason; controller.abort(); } };
  const total = setTimeout(() => stop("the transfer timed out"), params.totalTimeoutMs);
  const connect = setTimeout(() => stop("no answer within the connect timeout"), params.connectTimeoutMs);
  let watching = true;
  (async () => {
    while (watching && !cancelled()) await Promise.race([changed(cancelIndex, 0), new Promise((r) => setTimeout(r, 50))]);
    if (watching) stop("the transfer was aborted");
  })();
  try {
    let response;
    try {
      response = await fetch(params.url, {signal: controller.signal, redirect: "follow", cache: "no-store", credentials: "omit"});
    } catch (error) {
      throw new ServiceFailure(why || error.message || String(error));
    }
    clearTimeout(connect);
    // A secure request must not be answered over a plain connection found by a redirect.
    if (params.secureOnly && response.redirected && !response.url.startsWith("https:")) {
      throw new ServiceFailure("redirected from https to a plain connection");
    }
    const reader = response.body ? response.body.getReader() : null;
    const chunks = [];
    let length = 0;
    while (reader) {
      let part;
      try {
        part = await reader.read();
      } catch (error) {
        throw new ServiceFailure(why || error.message || String(error));
      }
      if (part.done) break;
      length += part.value.length;
      if (length > params.maxBytes) {
        stop("too large");
        throw new ServiceFailure(`the answer is larger than ${params.maxBytes} bytes`);
      }
      chunks.push(part.value);
    }
    const body = new Uint8Array(length);
    let offset = 0;
    for (const chunk of chunks) { body.set(chunk, offset); offset += chunk.length; }
    return [response.status, body];
  } finally {
    watching = false;
    clearTimeout(total);
    clearTimeout(connect);
  }
}

// --- analytics outbox in IndexedDB -----------------------------------------------------------

const databases = new Map();

function openOutbox(name) {
  if (!databases.has(name)) {
    databases.set(name, new Promise((resolve, reject) => {
      const open = indexedDB.open(name, 1);
      open.onupgradeneeded = () => open.result.createObjectStore("events", {keyPath: "id", autoIncrement: true});
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => { databases.delete(name); reject(new ServiceFailure(`cannot open the outbox ${name}: ${open.error}`)); };
    }));
  }
  return databases.get(name);
}

// Runs `work` in one transaction and resolves with its result once the transaction has
// committed (durably: the data is on disk when the caller hears of it).
async function transact(name, mode, work) {
  const db = await openOutbox(name);
  return new Promise((resolve, reject) => {
    const tx = db.transaction("events", mode, {durability: "strict"});
    let result;
    Promise.resolve(work(tx.objectStore("events"))).then((value) => { result = value; }, (error) => { tx.abort(); reject(error); });
    tx.oncomplete = () => resolve(result);
    tx.onerror = () => reject(new ServiceFailure(`outbox ${name}: ${tx.error}`));
    tx.onabort = () => reject(new ServiceFailure(`outbox ${name}: ${tx.error || "transaction aborted"}`));
  });
}

const asPromise = (request) => new Promise((resolve, reject) => {
  request.onsuccess = () => resolve(request.result);
  request.onerror = () => reject(request.error);
});

async function outboxAdd(params) {
  const id = await transact(params.db, "readwrite", (store) => asPromise(store.add(params.event)));
  return [0, encoder.encode(String(id))];
}

async function outboxRead(params) {
  const events = await transact(params.db, "readonly", (store) => new Promise((resolve, reject) => {
    const found = [];
    const cursor = store.openCursor(IDBKeyRange.lowerBound(params.afterId, true));
    cursor.onsuccess = () => {
      const at = cursor.result;
      if (!at || (params.limit >= 0 && found.length >= params.limit)) { resolve(found); return; }
      found.push(at.value);
      at.continue();
    };
    cursor.onerror = () => reject(cursor.error);
  }));
  return [0, encoder.encode(JSON.stringify(events))];
}

async function outboxRemoveUpTo(params) {
  await transact(params.db, "readwrite", (store) => asPromise(store.delete(IDBKeyRange.upperBound(params.id))));
  return [0, new Uint8Array(0)];
}

async function outboxCount(params) {
  const count = await transact(params.db, "readonly", (store) => asPromise(store.count()));
  return [0, encoder.encode(String(count))];
}

// --- the mailbox -------------------------------------------------------------------------

async function serve(mailbox, slots) {
  const bell = mailbox >> 2;
  for (;;) {
    const rung = Atomics.load(words(), bell);
    for (let i = 0; i < slots; ++i) {
      const request = Atomics.exchange(words(), bell + 1 + i, 0);
      if (request !== 0) handle(request);
    }
    await changed(bell, rung);
  }
}

self.onmessage = (event) => {
  if (event.data && event.data.type === "attach") {
    memory = event.data.memory;
    serve(event.data.mailbox, event.data.slots);
    self.postMessage({type: "attached"});
  }
};
self.postMessage({type: "ready"});
