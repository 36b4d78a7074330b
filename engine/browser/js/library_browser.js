// Functions of the page's main thread that the program calls (from any of its threads).
mergeInto(LibraryManager.library, {
  // Writes the data folder through to IndexedDB. A flush asked for while one runs is gathered
  // into one more after it, so the last write always reaches the storage.
  mobrush_storage_flush__proxy: "async",
  mobrush_storage_flush: function () {
    const storage = Module["mobrushStorage"];
    if (!storage) return;
    if (storage.running) { storage.again = true; return; }
    storage.running = true;
    FS.syncfs(false, function done(error) {
      if (error) { storage.failures++; storage.lastError = String(error); err("Cannot store the data folder: " + error); }
      else storage.flushes++;
      if (storage.again) { storage.again = false; FS.syncfs(false, done); return; }
      storage.running = false;
    });
  },
  // The page's data folder (where browser-pre.js mounted IndexedDB), as a new C string.
  mobrush_storage_folder__proxy: "sync",
  mobrush_storage_folder__deps: ["malloc"],
  mobrush_storage_folder: function () {
    const storage = Module["mobrushStorage"];
    const folder = storage ? storage.folder : "/data";
    const size = lengthBytesUTF8(folder) + 1;
    const text = _malloc(size);
    stringToUTF8(folder, text, size);
    return text;
  },
});
