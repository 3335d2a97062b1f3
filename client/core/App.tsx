import { DEFAULT_EMAIL_DOMAIN } from './config';

/** Placeholder shell until the signed-in and signed-out screens arrive. */
export function App() {
  return (
    <main className="app-shell">
      <h1>Velmor Mail</h1>
      <p>End-to-end encrypted mail on {DEFAULT_EMAIL_DOMAIN.slice(1)}.</p>
    </main>
  );
}
