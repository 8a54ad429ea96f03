#pragma once
// What the web views ask of the chat view's picture jobs (pastes and saves), of the file download
// and of the opener of a page's source image. It sits at the root because the chat view builds
// on the views;
// it goes once the tables it fills go. Hooks already filled are left as they are;
// installNeighbourHooks() calls it once.

void fillFromWebServices();
