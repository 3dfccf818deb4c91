// JavaScript the browser build links in: SDL's sound calls these from its own JavaScript, and the
// first also resumes the sound on the page's first tap or key, as browsers require.
mergeInto(LibraryManager.library, {
  gg_web_sound_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  gg_web_sound_needs: function () {},
});
