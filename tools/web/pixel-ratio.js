// The drawing buffer's pixel ratio as SDL asks for it: the page's own
// (dzPixelRatio: the screen's ratio, capped), else the screen's.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: "d",
  emscripten_get_device_pixel_ratio: function () {
    return typeof dzPixelRatio === "function" ? dzPixelRatio() : (window.devicePixelRatio || 1);
  },
});
