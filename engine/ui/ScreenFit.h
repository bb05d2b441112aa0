#pragma once
// Keeps a user-interface rectangle on the screen: menus and tooltips that open at the pointer would
// otherwise hang off the window's edge.
namespace engine {

class RectTransform;

// Moves the rectangle by the least amount that puts its whole drawn extent on the screen. One larger than
// the screen keeps its top-left corner on it.
void KeepInsideScreen(RectTransform& rect);

}  // namespace engine
