#pragma once
// What GameApp does once the engine runs it.

// Seeds the generator behind lrand48 with the current time in seconds.
void SetRand();
