export default createQuorbelModule;
