// Page-view hits of the signed-out pages. Without a measurement id nothing is loaded or sent.
import { ANALYTICS_MEASUREMENT_ID } from './config';

type Tag = typeof import('react-ga4').default;

let tag: Promise<Tag> | null = null;

function loadTag(): Promise<Tag> {
  tag ??= import('react-ga4').then((module) => module.default);
  return tag;
}

export const analytics = {
  enabled: ANALYTICS_MEASUREMENT_ID !== '',

  pageview(page: string): void {
    if (!this.enabled) return;
    void loadTag()
      .then((ga) => {
        ga.initialize(ANALYTICS_MEASUREMENT_ID);
        ga.send({ hitType: 'pageview', page });
      })
      .catch((error) => console.error('Analytics unavailable: ', error));
  },

  reset(): void {
    if (!this.enabled) return;
    void loadTag().then((ga) => ga.reset()).catch(() => {});
  },
};
