// The maker's credit and helpline shown in the counter's footer. These are the
// vendor's own contact details, set here once for the whole build.
export const maker = {
  credit: "ZUVO Systems",
  creditUrl: "https://zuvo.in/",
  helplineText: "+91 80 4718 2090",
  helplineTel: "+918047182090",
} as const;
