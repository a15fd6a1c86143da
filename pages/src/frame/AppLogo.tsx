/** The product's mark: a white ticket with notches and a perforation on a brown square. */
export function AppLogo({ size = 34 }: { size?: number }) {
  return (
    <svg
      class="app-logo"
      viewBox="0 0 40 40"
      width={size}
      height={size}
      role="img"
      aria-label="ZUVO Duzov logo"
    >
      <rect x="1.5" y="1.5" width="37" height="37" rx="8.5" fill="#8B5E3C" />
      <rect x="7.5" y="15" width="25" height="10" rx="2" fill="#FFFFFF" />
      <circle cx="7.5" cy="20" r="3" fill="#8B5E3C" />
      <circle cx="32.5" cy="20" r="3" fill="#8B5E3C" />
      <line
        x1="11.5"
        y1="20"
        x2="28.5"
        y2="20"
        stroke="#8B5E3C"
        stroke-width="0.9"
        stroke-dasharray="2.2 1.8"
        stroke-linecap="round"
        opacity="0.55"
      />
    </svg>
  );
}
