#pragma once
// Keeps a user-interface rectangle on the screen: menus and tooltips that open at the pointer would
// otherwise hang off the window's edge, or into the bands beside or above a canvas of another shape.
namespace engine {

class RectTransform;

// Moves the rectangle by the least amount that puts its whole drawn extent on the screen, and within its
// root canvas's area when it has one. One larger than that area keeps its top-left corner in it.
void KeepInsideScreen(RectTransform& rect);

}  // namespace engine
