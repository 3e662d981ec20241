#pragma once
// The data set and the transfer function that the frames draw and the pointer edits. Not
// owned: app/'s Scene owns both and points these at them whenever it makes or replaces one.
class TransferFunktion;
class Volume;

extern Volume* currentVolume;              // the one data set; never null once the scene is made
extern TransferFunktion* transferFunction; // the one transfer function; likewise
