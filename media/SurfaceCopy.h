// Copying the engine's off-screen surface out for display, without a window.
#pragma once

// Copies a surface of `width` x `height` pixels whose rows lie `pitch` bytes apart,
// each pixel the three bytes blue, green, red, into a new buffer of width x height x 3
// bytes without row gaps, each pixel red, green, blue. Reads only the first 3 x width
// bytes of each row, so never beyond height x pitch bytes. The buffer comes from
// malloc (the toolkit's image class takes it and frees it); null when a size is not
// positive, the pitch is below 3 x width or the allocation fails. Any thread.
unsigned char* CopySurfaceRGB(const void* pixels, int width, int height, int pitch);
