// Push worker of Velmor Mail. The build fills in the settings below; with no push project it only
// handles notification clicks.
const settings = self.__VELMOR_PUSH_SETTINGS__;

/** Where a notification leads: the new message in the web client. */
function messageUrl(data) {
  return `${settings.publicUrl}/app/mailbox/${data.mailbox}/message/${data.id}`;
}

self.addEventListener('notificationclick', (event) => {
  event.notification.close();
  const url = event.notification.data && event.notification.data.url;
  if (!url) return;
  event.waitUntil(
    self.clients.matchAll({ type: 'window', includeUncontrolled: true }).then((windows) => {
      const open = windows.find((client) => client.url === url);
      return open ? open.focus() : self.clients.openWindow(url);
    }),
  );
});

if (settings.config.apiKey) {
  importScripts(
    `https://www.gstatic.com/firebasejs/${settings.sdkVersion}/firebase-app-compat.js`,
    `https://www.gstatic.com/firebasejs/${settings.sdkVersion}/firebase-messaging-compat.js`,
  );
  self.firebase.initializeApp(settings.config);
  self.firebase.messaging().onBackgroundMessage((payload) => {
    const notification = payload.notification || {};
    return self.registration.showNotification(notification.title || '', {
      body: notification.body || '',
      icon: './favicon.ico',
      data: { url: messageUrl(payload.data || {}) },
    });
  });
}
