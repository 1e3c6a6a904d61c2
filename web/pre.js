// Runs inside the game's module before main(): the storage keeper of the saved store. The
// folder /persist lives in memory and is mirrored to the page's IndexedDB (Emscripten's IDBFS):
// filled from it before the game starts, copied back after every commit of the store.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/persist';
  var storage = Module['velmoraStorage'] = {
    // Why the browser keeps nothing for this page (read once, at the store's opening).
    refusal: '',
    // Why the last copy failed, until the game has read it.
    error: '',
    failing: false,
    busy: false,
    again: false,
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

  FS.mkdir(folder);
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser has no IndexedDB');
    FS.mount(IDBFS, {}, folder);
  } catch (err) {
    storage.refusal = describe(err);
    return;
  }
  addRunDependency('velmora-storage');
  FS.syncfs(true, function (err) {
    if (err) storage.refusal = describe(err);
    removeRunDependency('velmora-storage');
  });
});
