// Pages whose screens come later; each keeps its route reachable meanwhile.

export function ComposerHost() {
  return null;
}
