#pragma once

// Closes every top-level window and deletes those released on close, so that no window outlives the
// objects it refers to. Fixtures call it before their App goes away.
void closeAllWindows();
