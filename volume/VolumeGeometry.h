#pragma once
// Proportions of the open data set that the views need; 1.0 until a data set is opened.
// No GL here.

extern float aspectXY; // width / height: the face shown in TopView
extern float aspectYZ; // height / depth: the face shown in SideView
extern float aspectXZ; // width / depth: the face shown in FrontView
