#pragma once
// The refresh after a graphic edit of the active model view.

// On the active model view: the other windows refreshed (when the refresh preference is on),
// the extents fitted again at the same scale, the scroll bars set, the whole picture redrawn
// and the drawing surface invalidated. Nothing when the active window is not a model view.
void refresh_after_edit();
