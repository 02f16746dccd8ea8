// SPDX-License-Identifier: GPL-3.0-or-later
// The pixels the page draws per CSS pixel, which SDL reads as the screen's density when it
// sizes the canvas. A phone's screen at pixel ratio 3 is some 3 million pixels, more than a
// phone's graphics chip needs to fill at 60 frames a second on top of the game: the canvas
// keeps to at most 720 pixels across its short side (the view the sprites are drawn for), and
// the browser scales it up to the screen. Where the browser draws on the processor (no usable
// graphics chip, as the page's start notes) it keeps to 540, which a slowed phone's processor
// still fills at every refresh. Never fewer than one pixel per CSS pixel: a desktop browser's
// window keeps its own. Touches are read in CSS pixels against the canvas's size, so they land
// where the game draws at any ratio.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    // SDL cuts the canvas's size to whole pixels: half a pixel over keeps it whole.
    var kShortSide = Module['softwareGraphics'] === true ? 540.5 : 720.5;
    var device = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1;
    var canvas = Module['canvas'];
    var box = canvas && canvas.getBoundingClientRect();
    var shortSide = box && Math.min(box.width, box.height);
    if (!shortSide) return device;
    return Math.min(device, Math.max(1, kShortSide / shortSide));
  },
});
