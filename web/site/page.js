// The page around the game: the options from the address, the loading bar, the full-screen
// button, the first tap (sound, keeping the saves), the tilt permission, the back gesture, the
// screen kept on, the offline copy, links in a new tab, and what the player sees when the game
// stops. The game itself is velmora-parking.js, loaded after this file.
(function () {
  'use strict';

  var byId = function (id) { return document.getElementById(id); };
  var canvas = byId('canvas');
  var loading = byId('loading');
  var fill = byId('loading-fill');
  var loadingText = byId('loading-text');

  // Only these parameters reach the game, and only as these options.
  var params = new URLSearchParams(location.search);
  var args = ['--data-dir', '/persist'];
  if (params.has('autopilot')) args.push('--autopilot');
  if (params.has('dev')) args.push('--dev');
  var scene = params.get('scene');
  if (scene && /^[A-Za-z0-9 _]{1,40}$/.test(scene)) args.push('--scene', scene);

  function showMessage(text, button) {
    byId('message-text').textContent = text;
    var b = byId('message-button');
    b.textContent = button;
    b.onclick = function () { location.reload(); };
    loading.classList.add('hidden');
    byId('fullscreen').classList.add('hidden');
    byId('message').classList.remove('hidden');
  }

  // The engine's log arrives on stderr as "[level] text": errors stay errors in the console.
  // A line of the game's own ("velmora-parking: no WebGL 2 …") means it could not start.
  function logLine(text) {
    if (/^velmora-parking: /.test(text)) {
      console.error(text);
      showMessage(text.replace(/^velmora-parking: /, 'The game cannot start: '), 'Reload');
    } else if (/^\[error\]/.test(text)) console.error(text);
    else if (/^\[warning\]/.test(text)) console.warn(text);
    else console.log(text);
  }

  function openLink(url) {
    // Web pages and the app store's own scheme (a phone opens its store app); nothing that
    // could run in the page.
    if (!/^(https?|market):\/\//i.test(url)) return false;
    var tab = window.open('about:blank', '_blank');
    if (tab) {
      tab.opener = null; // the new tab cannot reach back into the game
      tab.location.href = url;
      return true;
    }
    // A blocked tab: offer the link to tap.
    var anchor = byId('link-anchor');
    anchor.href = url;
    anchor.textContent = 'Open ' + url.replace(/^[a-z]+:\/\//i, '');
    byId('link').classList.remove('hidden');
    return true;
  }
  byId('link-close').onclick = function () { byId('link').classList.add('hidden'); };
  byId('link-anchor').onclick = function () { byId('link').classList.add('hidden'); };

  // The notch and the home bar: CSS pixels at the left, top, right and bottom that the game
  // keeps its controls out of. CSS gives them only as env() values, so a hidden element
  // padded by them is measured.
  var safeArea = byId('safe-area');
  function safeInsets() {
    var style = getComputedStyle(safeArea);
    var px = function (v) { var n = parseFloat(v); return isFinite(n) && n > 0 ? n : 0; };
    return [px(style.paddingLeft), px(style.paddingTop), px(style.paddingRight), px(style.paddingBottom)];
  }

  // Every file of the game is asked for with the build's name, so the offline copy never
  // hands this page another build's file.
  var build = byId('page-script').getAttribute('data-build');
  var loadingStarted = performance.now();
  window.Module = {
    locateFile: function (path, prefix) { return prefix + path + '?v=' + build; },
    canvas: canvas,
    velmoraSafeArea: safeInsets,
    arguments: args,
    print: logLine,
    printErr: logLine,
    // "Downloading data... (done/total)" while the packed content loads, "" when all is in.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) {
        fill.style.width = Math.min(100, (100 * Number(m[1])) / Number(m[2])).toFixed(1) + '%';
        loadingText.textContent = 'Loading… ' + (Number(m[2]) / 1048576).toFixed(1) + ' MB';
      } else if (!text) {
        fill.style.width = '100%';
        loadingText.textContent = 'Starting…';
      }
    },
    onAbort: function (what) {
      showMessage('The game stopped: ' + what, 'Reload');
    },
    velmoraFirstFrame: function (ms) {
      window.velmoraFirstFrameAt = performance.now();
      window.velmoraLoadMs = window.velmoraFirstFrameAt - loadingStarted;
      loading.classList.add('hidden');
      canvas.focus();
    },
    velmoraQuit: function () {
      showMessage('The game is closed.', 'Play again');
    },
    velmoraOpenLink: openLink,
  };

  window.addEventListener('error', function (e) {
    showMessage('Something went wrong: ' + (e.message || 'unknown error'), 'Reload');
  });

  // Phones and tablets play in landscape.
  var portrait = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  function checkOrientation() { byId('turn').classList.toggle('hidden', !portrait.matches); }
  portrait.addEventListener ? portrait.addEventListener('change', checkOrientation) : portrait.addListener(checkOrientation);
  checkOrientation();

  var root = document.documentElement;
  var request = root.requestFullscreen || root.webkitRequestFullscreen;
  // Installed as an app, or full screen already: the button has nothing to do.
  var standalone = window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)');
  function fullscreenNow() { return !!(document.fullscreenElement || document.webkitFullscreenElement) || standalone.matches; }
  function enterFullscreen() {
    if (!request || fullscreenNow()) return;
    Promise.resolve(request.call(root, { navigationUI: 'hide' })).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () { /* the browser said no: the game goes on in the page */ });
  }

  // The full-screen button sits where the game says nothing of its own is (it asks each few
  // frames), and is hidden where there is no such room.
  var fullscreen = byId('fullscreen');
  fullscreen.classList.add('hidden');
  Module.velmoraWantsSpot = function () {
    var wanted = !!request && !fullscreenNow() && loading.classList.contains('hidden') && byId('message').classList.contains('hidden');
    if (!wanted) fullscreen.classList.add('hidden');
    return wanted;
  };
  Module.velmoraPlaceFullscreen = function (spot) {
    if (!spot) { fullscreen.classList.add('hidden'); return; }
    fullscreen.style.left = spot.x.toFixed(1) + 'px';
    fullscreen.style.top = spot.y.toFixed(1) + 'px';
    fullscreen.style.width = fullscreen.style.height = spot.side + 'px';
    fullscreen.classList.remove('hidden');
  };
  if (request) {
    fullscreen.addEventListener('click', function () {
      enterFullscreen();
      fullscreen.classList.add('hidden');
      canvas.focus();
    });
  }

  // The screen stays on while a level is played (the game asks); a lock is let go by the
  // browser when the page is hidden, so it is taken again on return.
  var wakeLock = null, awake = false;
  function takeWakeLock() {
    if (!awake || wakeLock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
    navigator.wakeLock.request('screen').then(function (lock) {
      wakeLock = lock;
      lock.addEventListener('release', function () { wakeLock = null; });
      if (!awake) lock.release();
    }).catch(function () { /* refused (battery saver): the screen may sleep */ });
  }
  Module.velmoraKeepAwake = function (on) {
    awake = on;
    if (on) takeWakeLock();
    else if (wakeLock) wakeLock.release().catch(function () {});
  };
  document.addEventListener('visibilitychange', takeWakeLock);

  // The back gesture or button: the page keeps one entry of its own in the history, so a back
  // reaches the game (BACK, pause, or "press back again to leave") instead of leaving it.
  var leaving = false;
  if (window.history && history.pushState) {
    history.pushState({ velmora: true }, '');
    window.addEventListener('popstate', function () {
      if (leaving) return;
      history.pushState({ velmora: true }, '');
      if (Module.velmoraBack) Module.velmoraBack();
    });
  }
  Module.velmoraLeave = function () {
    leaving = true;
    history.go(-2);
  };

  // Keeping the saves: asked on the first tap (a browser may ask the player then); refused,
  // the game's settings say so.
  function keepStorage() {
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted().then(function (kept) { return kept || navigator.storage.persist(); }).then(function (kept) {
      Module.velmoraStorageNotice = kept ? '' : 'THE BROWSER MAY CLEAR SAVED PROGRESS WHEN SPACE RUNS LOW';
    }).catch(function () {});
  }

  // Tilt steering needs the motion sensor; where the browser asks the player for it (iOS), the
  // page says why first, once, when a level is first steered by tilt (the game asks), and asks
  // the browser only when the player agrees.
  var motionAsked = 'velmora.motionAsked';
  Module.velmoraAskMotion = function () {
    if (!window.DeviceMotionEvent || typeof DeviceMotionEvent.requestPermission !== 'function') return;
    try { if (localStorage.getItem(motionAsked)) return; } catch (e) { /* no storage: ask this visit */ }
    byId('motion').classList.remove('hidden');
  };
  function motionAnswered(allow) {
    byId('motion').classList.add('hidden');
    try { localStorage.setItem(motionAsked, '1'); } catch (e) {}
    if (allow) DeviceMotionEvent.requestPermission().catch(function () { /* tilt stays off; touch still steers */ });
    canvas.focus();
  }
  byId('motion-allow').onclick = function () { motionAnswered(true); };
  byId('motion-later').onclick = function () { motionAnswered(false); };

  // Sound starts on the first tap by itself (browsers allow it only after one).
  function firstTap() {
    window.removeEventListener('touchend', firstTap, true);
    window.removeEventListener('click', firstTap, true);
    keepStorage();
  }
  window.addEventListener('touchend', firstTap, true);
  window.addEventListener('click', firstTap, true);

  // Offline after one visit: the service worker keeps every file of this build.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.log('offline copy not made: ' + e.message); });
    });
  }
})();
