// A browser holds a page's sound until the player's first gesture. The engine's sound contexts ask
// to be resumed on a touch's start, which a phone does not count as a gesture, so they are resumed
// on the end of a touch or a click too.
(function () {
  if (typeof document === 'undefined') {
    return;
  }
  function resumeSound() {
    if (typeof AL === 'undefined' || !AL.contexts) {
      return;
    }
    for (var id in AL.contexts) {
      var context = AL.contexts[id];
      if (context && context.audioCtx && context.audioCtx.state === 'suspended') {
        context.audioCtx.resume();
      }
    }
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (name) {
    document.addEventListener(name, resumeSound, true);
  });
})();
