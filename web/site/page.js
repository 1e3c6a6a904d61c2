// The page around the game: the options from the address, the loading bar, the full-screen
// button, the first tap (sound and tilt permissions), links in a new tab, and what the player
// sees when the game stops. The game itself is velmora-parking.js, loaded after this file.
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

  var loadingStarted = performance.now();
  window.Module = {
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
  function enterFullscreen() {
    if (!request || document.fullscreenElement || document.webkitFullscreenElement) return;
    Promise.resolve(request.call(root, { navigationUI: 'hide' })).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () { /* the browser said no: the game goes on in the page */ });
  }

  // Some phones give motion (the tilt steering) only once the player allows it, asked on the
  // first tap. Sound starts on that tap by itself (browsers allow it only after one).
  function firstTap() {
    window.removeEventListener('touchend', firstTap, true);
    window.removeEventListener('click', firstTap, true);
    if (window.DeviceMotionEvent && typeof DeviceMotionEvent.requestPermission === 'function') {
      DeviceMotionEvent.requestPermission().catch(function () { /* tilt stays off; touch still steers */ });
    }
  }
  window.addEventListener('touchend', firstTap, true);
  window.addEventListener('click', firstTap, true);

  var fullscreen = byId('fullscreen');
  if (!request) {
    fullscreen.classList.add('hidden');
  } else {
    fullscreen.addEventListener('click', function () {
      enterFullscreen();
      canvas.focus();
    });
  }
})();
