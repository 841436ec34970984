#pragma once

// The smallest size a text that does not fit its place is stepped down to,
// on screen and on paper: 6 points, 8 pixels on a 96-dpi screen. Digits of
// this size still read apart; smaller ones blur into one another. Where a
// number does not fit its place even then, its place is widened instead.
inline constexpr double kLegiblePoints = 6;
