#pragma once
// Installs, once at start-up, the services the web views ask of other subsystems through
// WebHooks: the picture jobs of the chat view for pastes and saves, file downloads, and the opener
// of a page's source image. Also the chat view's own file download, which its picture downloads
// go through. Hooks already filled are left as they are.

void installWebServiceHooks();
