#pragma once

// Asynchronous wave playback: starts the sound and returns; a new sound
// replaces the one playing. A missing file is silent; no audio device is said
// once on standard error, at the first sound there is to play.
void PlaySoundAsync(const char* file);
