// Runs inside the game's module before main(): the storage keeper of the saved store. The
// folder /persist lives in memory and is mirrored to the page's IndexedDB (Emscripten's IDBFS):
// filled from it before the game starts, copied back after every commit of the store.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/persist';
  // A browser whose storage never answers must not leave the page on "Loading…" for good.
  var kOpenTimeoutMs = 5000;
  var storage = Module['velmoraStorage'] = {
    // Why the browser keeps nothing for this page (read once, at the store's opening).
    refusal: '',
    // Why the last copy failed, until the game has read it.
    error: '',
    failing: false,
    busy: false,
    again: false,
    // Records of the browser's storage that are not ours, left where they are.
    skipped: [],
    // Asks for a copy; a burst of commits in one frame makes one. Returns a new error, once.
    sync: function () {
      if (storage.refusal) return '';
      if (storage.busy) storage.again = true;
      else copyOut();
      var error = storage.error;
      storage.error = '';
      return error;
    },
    // True once every asked-for copy has reached IndexedDB.
    idle: function () { return !storage.busy; },
  };

  function describe(err) {
    if (!err) return 'unknown error';
    return (err.name && err.name !== 'Error' ? err.name + ': ' : '') + (err.message || String(err));
  }

  function copyOut() {
    storage.busy = true;
    // After the frame's other writes: the copy reads the files as they are then.
    setTimeout(function () {
      FS.syncfs(false, function (err) {
        if (err && !storage.failing) storage.error = describe(err);
        storage.failing = !!err;
        if (storage.again) {
          storage.again = false;
          copyOut();
        } else {
          storage.busy = false;
        }
      });
    }, 0);
  }

  // What IDBFS wrote itself: a folder, or a file of bytes, under our folder, with its time.
  // Anything else in the same database (another version's record, an extension's) is skipped,
  // so one odd record cannot hide the player's progress, and it is never copied over or removed.
  function ours(path, entry) {
    if (typeof path !== 'string' || path.indexOf(folder + '/') !== 0 || /(^|\/)\.\.?(\/|$)/.test(path.slice(1))) return false;
    if (!entry || typeof entry !== 'object' || !(entry.timestamp instanceof Date) || isNaN(entry.timestamp.getTime())) return false;
    if (typeof entry.mode !== 'number') return false;
    if (FS.isDir(entry.mode)) return true;
    return FS.isFile(entry.mode) && entry.contents instanceof Uint8Array;
  }
  var storeLocal = IDBFS.storeLocalEntry;
  IDBFS.storeLocalEntry = function (path, entry, callback) {
    if (ours(path, entry)) return storeLocal(path, entry, callback);
    storage.skipped.push(path);
    console.warn('[warning] saved store: skipped a record of the browser\'s storage that is not the game\'s: ' + String(path).slice(0, 200));
    callback(null);
  };
  var remoteSet = IDBFS.getRemoteSet;
  IDBFS.getRemoteSet = function (mount, callback) {
    remoteSet(mount, function (err, set) {
      if (err) return callback(err);
      Object.keys(set.entries).forEach(function (path) {
        var timestamp = set.entries[path].timestamp;
        var known = timestamp instanceof Date && !isNaN(timestamp.getTime()) && path.indexOf(folder + '/') === 0;
        if (!known || storage.skipped.indexOf(path) >= 0) delete set.entries[path];
      });
      callback(null, set);
    });
  };

  // Progress out as a download, and in from a file the player picks (checked by the game, as
  // a progress.db found in the data folder is, before anything of it is taken).
  var kMaxImportBytes = 4 << 20;
  var importPath = '/tmp/velmora-import.db';
  Module['velmoraSaveFile'] = function (path, name) {
    var blob = new Blob([FS.readFile(path)], { type: 'application/vnd.sqlite3' });
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    return true;
  };
  Module['velmoraPickFile'] = function () {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.db,application/vnd.sqlite3,application/octet-stream';
    input.onchange = function () {
      var file = input.files && input.files[0];
      if (!file) return;
      // The game refuses a file this big too; it is not read into memory for that.
      var bytes = file.size > kMaxImportBytes ? Promise.resolve(new Uint8Array(kMaxImportBytes + 1))
                                              : file.arrayBuffer().then(function (b) { return new Uint8Array(b); });
      bytes.then(function (data) {
        FS.writeFile(importPath, data);
        if (Module['velmoraFileChosen']) Module['velmoraFileChosen'](importPath);
      }).catch(function (e) { console.warn('[warning] settings: the picked file cannot be read: ' + describe(e)); });
    };
    input.click();
  };

  FS.mkdir(folder);
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser has no IndexedDB');
    FS.mount(IDBFS, {}, folder);
  } catch (err) {
    storage.refusal = describe(err);
    return;
  }
  addRunDependency('velmora-storage');
  var settled = false;
  function settle(refusal) {
    if (settled) return;
    settled = true;
    if (refusal) storage.refusal = refusal;
    removeRunDependency('velmora-storage');
  }
  var timer = setTimeout(function () {
    settle('its storage did not answer within ' + kOpenTimeoutMs / 1000 + ' s');
  }, kOpenTimeoutMs);
  FS.syncfs(true, function (err) {
    clearTimeout(timer);
    settle(err ? describe(err) : '');
  });
});
